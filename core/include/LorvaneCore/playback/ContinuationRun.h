// One station run that continues a finished queue: what was heard, what the user chose, and
// which station songs are skipped and why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "LorvaneCore/model/Track.h"

namespace lorvane {

struct ContinuationRun {
    enum class SkipReason { alreadyPlayed, notWanted };

    static constexpr std::int64_t maximumConsecutiveSkips = 3;
    static constexpr std::size_t heardLimit = 500;

    ContinuationRun(Track seed, std::vector<Track> heard);

    Track seed;
    std::vector<Track> heard;
    std::int64_t consecutiveSkips = 0;
    std::vector<Track> chosen;
    bool allowsNextSong = false;

    std::optional<SkipReason> skipReason(const Track& track, bool allowed) const;
    bool wouldSkip(const Track& track, bool allowed) const { return skipReason(track, allowed).has_value(); }
    std::optional<SkipReason> decide(const Track& track, bool allowed);
    void choose(const std::vector<Track>& tracks);
    void rewind(const std::optional<Track>& track);

    bool operator==(const ContinuationRun&) const = default;

private:
    void trimHeard();
};

}  // namespace lorvane
