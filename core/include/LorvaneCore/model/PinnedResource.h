// A card the user pinned, with the time it was pinned.
#pragma once

#include <cstddef>
#include <functional>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/ResourceID.h"

namespace lorvane {

struct PinnedResource {
    MusicResource resource;
    Date pinnedAt;

    // Read from the card, so a pin is Identifiable without a second id that could disagree; the
    // reference is valid only while the pin lives.
    const ResourceID& id() const { return resource.id; }

    // Covers the whole card and the time: one resource pinned at two times gives unequal values
    // with equal ids.
    bool operator==(const PinnedResource&) const = default;
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::PinnedResource> {
    std::size_t operator()(const lorvane::PinnedResource& pin) const noexcept;
};

template <>
struct lorvane::json::Coding<lorvane::PinnedResource> {
    static PinnedResource decode(const Json& value);
    static void encode(Writer& out, const PinnedResource& value);
};
