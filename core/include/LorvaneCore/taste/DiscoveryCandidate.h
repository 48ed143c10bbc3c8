// An album or playlist that discovery could suggest, found in the catalog data of a root artist
// or of an artist related to it; its identity ("album:<id>", "playlist:<id>") is its one key.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/RawValue.h"
#include "LorvaneCore/taste/DiscoveryArtist.h"

namespace lorvane {

struct DiscoveryCandidate {
    enum class Kind { album, playlist };

    // Catalog id of the album or playlist.
    std::string id;
    std::string title;
    // The artist whose catalog data supplied it: the root artist or a related artist.
    DiscoveryArtist artist;
    // Artist id of the root it belongs to.
    std::string rootID;
    // Absent for the root artist's own data; the root artist's id for a related artist's data.
    std::optional<std::string> relatedTo;
    Kind kind = Kind::album;
    // Release date of an album, last change of a playlist.
    std::optional<Date> contentDate;
    bool playable = true;
    // Song ids known to be on it.
    std::unordered_set<std::string> knownTrackIDs;

    // The kind's raw text, ":", the id. Two candidates of one kind and id share it.
    std::string identity() const;

    bool operator==(const DiscoveryCandidate&) const = default;
};

template <>
struct RawValues<DiscoveryCandidate::Kind> {
    static constexpr std::string_view typeName = "Kind";
    static constexpr std::array cases{
        std::pair{DiscoveryCandidate::Kind::album, std::string_view("album")},
        std::pair{DiscoveryCandidate::Kind::playlist, std::string_view("playlist")},
    };
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::DiscoveryCandidate> {
    std::size_t operator()(const lorvane::DiscoveryCandidate& candidate) const noexcept;
};

template <>
struct lorvane::json::Coding<lorvane::DiscoveryCandidate> {
    static DiscoveryCandidate decode(const Json& value);
    // The known track ids are written sorted, so one value always has one text.
    static void encode(Json& out, const DiscoveryCandidate& value);
};
