// The skip rules of a continuation's station run.
#include "LorvaneCore/playback/ContinuationRun.h"

#include <algorithm>

#include "LorvaneCore/model/TrackIdentity.h"

namespace lorvane {

namespace {

bool holdsRecording(const std::vector<Track>& tracks, const Track& track) {
    return std::any_of(tracks.begin(), tracks.end(),
                       [&](const Track& other) { return TrackIdentity::isSameRecording(other, track); });
}

}  // namespace

// The parameters hide the members, hence `this->heard`. The seed is copied into its member first,
// because the parameter is still needed to count the seed as the latest song heard.
ContinuationRun::ContinuationRun(Track seed, std::vector<Track> heard) : seed(seed), heard(std::move(heard)) {
    this->heard.push_back(std::move(seed));
    trimHeard();
}

void ContinuationRun::trimHeard() {
    // Drops from the front, so the oldest songs are forgotten first.
    if (heard.size() > heardLimit) heard.erase(heard.begin(), heard.end() - static_cast<std::ptrdiff_t>(heardLimit));
}

std::optional<ContinuationRun::SkipReason> ContinuationRun::skipReason(const Track& track, bool allowed) const {
    // After the maximum run of skips, or after a rewind, the next song is let through even if
    // unwanted or already played, so skipping cannot go on without end.
    if (consecutiveSkips >= maximumConsecutiveSkips || allowsNextSong) return std::nullopt;
    // Chosen songs are exempt from both reasons below.
    if (holdsRecording(chosen, track)) return std::nullopt;
    if (!allowed) return SkipReason::notWanted;
    if (holdsRecording(heard, track)) return SkipReason::alreadyPlayed;
    return std::nullopt;
}

std::optional<ContinuationRun::SkipReason> ContinuationRun::decide(const Track& track, bool allowed) {
    std::optional<SkipReason> reason = skipReason(track, allowed);
    if (reason) {
        // Only the counter changes on a skip; a skipped song does not enter `heard`.
        ++consecutiveSkips;
        return reason;
    }
    auto picked = std::find_if(chosen.begin(), chosen.end(),
                               [&](const Track& other) { return TrackIdentity::isSameRecording(other, track); });
    // Removes one match only, so a recording chosen twice keeps its exemption for a second play.
    if (picked != chosen.end()) chosen.erase(picked);
    allowsNextSong = false;
    consecutiveSkips = 0;
    heard.push_back(track);
    trimHeard();
    return std::nullopt;
}

void ContinuationRun::choose(const std::vector<Track>& tracks) {
    chosen.insert(chosen.end(), tracks.begin(), tracks.end());
}

// Forgets the given song so that it does not count as already played. The allowance is set even
// without a song and lasts until `decide` next lets one through.
void ContinuationRun::rewind(const std::optional<Track>& track) {
    allowsNextSong = true;
    if (!track) return;
    std::erase_if(heard, [&](const Track& other) { return TrackIdentity::isSameRecording(other, *track); });
}

}  // namespace lorvane
