// When two tracks are the same recording, and how identity metadata travels from one copy of a
// track to another: the catalog song identifier and the normalised ISRC.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

// Stateless rules; code that asks whether two tracks are the same song uses these, never
// Track equality.
struct TrackIdentity {
    TrackIdentity() = delete;

    // Longest catalog song identifier accepted, in characters.
    static constexpr std::size_t catalogSongIDMaximumLength = 256;

    // The catalog song identifier of a song: its own id when it is a catalog song, else its
    // catalogID when that names a catalog song. Only non-empty texts of at most 256 ASCII
    // letters, digits, "." and "-" qualify.
    static std::optional<ResourceID> catalogSongID(const Track& track);

    // The ISRC trimmed and upper-cased, when it then has the form of two letters, three letters
    // or digits and seven digits; anything else (hyphenated codes included) gives none.
    static std::optional<std::string> normalizedISRC(const std::optional<std::string>& isrc);

    // The same two rules without building a value, for lookups asked many times a second: the
    // raw catalog song identifier (valid while the track lives), and the normalised ISRC's
    // twelve characters.
    using ISRCCode = std::array<char, 12>;
    static std::optional<std::string_view> catalogSongText(const Track& track);
    static std::optional<ISRCCode> normalizedISRCCode(const std::optional<std::string>& isrc);

    // The three identity keys of one track, worked out once and asked as views: its id, its
    // catalog song identifier and its normalised ISRC (of any kind of track; the rules that want
    // songs only look at the id's kind). Valid while what they view lives.
    struct Keys {
        const ResourceID& id;
        std::optional<std::string_view> catalogSongID;
        std::optional<ISRCCode> isrc;
    };
    static Keys keys(const Track& track);

    // Same id, else same catalog song identifier, else (songs only) same normalised ISRC.
    // Symmetric but not transitive.
    static bool isSameRecording(const Track& a, const Track& b);
    static bool isSameRecording(const Keys& a, const Keys& b);

    enum class Enrichment { identityAndCredits, identityOnly };

    // `tracks`, each completed from the source of the same id: normalised ISRC and catalog song
    // identifier (its own first, else the source's), and (unless identity only) the credited
    // artists and their check date where it has none. Sources sharing an id fold into the first,
    // which takes the ISRC and catalog identifier it lacks from the later ones.
    static std::vector<Track> enriched(std::vector<Track> tracks, const std::vector<Track>& sources,
                                       Enrichment enrichment = Enrichment::identityAndCredits);
};

}  // namespace lorvane
