// The identifier of every song, album, artist, playlist and station: Apple Music's text, what
// it names and which identifier space it belongs to.
#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/model/ResourceKind.h"
#include "LorvaneCore/model/ResourceOrigin.h"

namespace lorvane {

struct ResourceID {
    // Exactly as Apple Music gave it; no form is imposed (an empty text is valid).
    std::string rawValue;
    ResourceKind kind = ResourceKind::song;
    ResourceOrigin origin = ResourceOrigin::catalog;

    // The same text with another kind or origin is another identifier.
    bool operator==(const ResourceID&) const = default;

    // The fixed tie-break of every sort: origin raw text, then kind raw text, then the raw
    // identifier in plain text order (text::compareStrings), its bytes deciding between
    // canonically equivalent texts.
    std::strong_ordering operator<=>(const ResourceID& other) const;
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::ResourceID> {
    std::size_t operator()(const lorvane::ResourceID& id) const noexcept;
};

template <>
struct lorvane::json::Coding<lorvane::ResourceID> {
    static ResourceID decode(const Json& value);
    static std::optional<ResourceID> read(JsonCursor& cursor);
    static void encode(Writer& out, const ResourceID& value);
};
