// One preference per recording: the stored preferences that name one song (by id, catalog song
// identifier or ISRC, joined through chains of shared keys) merged into one, and the lookup of
// the preference that applies to a track. Built on demand, never stored.
#pragma once

#include <cstddef>
#include <optional>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/model/TrackPreference.h"

namespace lorvane {

class TrackPreferenceIndex {
public:
    explicit TrackPreferenceIndex(const std::vector<TrackPreference>& preferences = {});

    // One merged preference per group, groups in the order of their first member.
    const std::vector<TrackPreference>& preferences() const { return preferences_; }

    // By id, then catalog song identifier, then (songs only) normalised ISRC. The lookup costs
    // a few hash probes whatever the size of the index.
    std::optional<TrackPreference> preference(const Track& track) const;
    // The same lookup answering the merged preference in place; valid while the index lives.
    const TrackPreference* find(const Track& track) const;
    // The position in preferences() of the group that applies to `track`.
    std::optional<std::size_t> groupOf(const Track& track) const;

    // Every key of every member, to its group's merged preference.
    const TrackPreference* byID(const ResourceID& id) const;
    const TrackPreference* byCatalogID(const ResourceID& catalogID) const;
    const TrackPreference* byISRC(const std::string& normalizedISRC) const;

private:
    const TrackPreference* at(std::optional<std::size_t> group) const;

    std::vector<TrackPreference> preferences_;
    std::unordered_map<ResourceID, std::size_t> groupByID_;
    // Texts are probed as views, so a question builds no string.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };
    using TextMap = std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>>;
    // By the raw value: every key is a catalog song.
    TextMap groupByCatalogID_;
    TextMap groupByISRC_;
};

}  // namespace lorvane
