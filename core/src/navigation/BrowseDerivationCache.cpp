// Revision counters of the browse sources and the memoised home content.
#include "LorvaneCore/navigation/BrowseDerivationCache.h"

namespace lorvane {

namespace {

// Counts changes to the browse sources and keeps one home selection until a counter it depends on
// moves or a rest ends. advanceRevisions has to see a snapshot change before cachedHome is called,
// or the old selection is returned.
void advanceWhenChanged(std::uint64_t& counter, bool changed) {
    if (changed) ++counter;  // unsigned: wraps at the top
}

}  // namespace

void BrowseDerivationCache::advanceRevisions(const UserSnapshot& before, const UserSnapshot& after) {
    advanceWhenChanged(revisions.library, before.library != after.library);
    advanceWhenChanged(revisions.libraryResources, before.libraryResources != after.libraryResources);
    advanceWhenChanged(revisions.pins, before.pins != after.pins);
    advanceWhenChanged(revisions.playlists, before.playlists != after.playlists);
    advanceWhenChanged(revisions.preferences, before.preferences != after.preferences);
    advanceWhenChanged(revisions.history, before.history != after.history);
}

Date BrowseDerivationCache::nextRestEnd(const UserSnapshot& snapshot, Date now) {
    Date earliest = distantFuture;
    for (const TrackPreference& preference : snapshot.preferences) {
        // With now at 100 and rests ending at 90, 130 and 120, the result is 120; with none ahead
        // it stays distantFuture.
        if (preference.restingUntil && *preference.restingUntil > now && *preference.restingUntil < earliest) {
            earliest = *preference.restingUntil;
        }
    }
    return earliest;
}

const HomeSelection& BrowseDerivationCache::cachedHome(const UserSnapshot& snapshot,
                                                       const std::vector<MusicResource>& recent, Date now) {
    // The recent list is not part of the snapshot, so advanceRevisions does not move its counter.
    std::vector<std::uint64_t> key{revisions.pins, revisions.playlists, revisions.preferences, revisions.history,
                                   revisions.recent};
    if (homeKey_ && *homeKey_ == key && now < homeExpiration_ && homeValue_) return *homeValue_;
    homeValue_ = HomeSelection(snapshot, preferenceIndex.of(snapshot.preferences), recent, now);
    homeKey_ = std::move(key);
    // When a rest ends the selection can change without a counter moving, so the value expires at
    // the earliest end.
    homeExpiration_ = nextRestEnd(snapshot, now);
    ++homeBuildCount_;
    return *homeValue_;
}

}  // namespace lorvane
