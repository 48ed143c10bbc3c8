// The home page's picks: fixed limits, fixed tie-breaks and one song per recording.
#include "LorvaneCore/navigation/HomeSelection.h"

#include <algorithm>
#include <unordered_set>

#include "LorvaneCore/model/TrackIdentity.h"
#include "LorvaneCore/model/TrackPreferenceIndex.h"

namespace lorvane {

namespace {

// Walks `items` keeping an element whose key was not kept before, until `limit` are kept.
template <class T, class Key>
std::vector<T> firstDistinct(const std::vector<T>& items, std::int64_t limit, Key key) {
    std::vector<T> kept;
    // The key type is worked out from an unevaluated call, so `items.front()` never runs and an
    // empty list is fine. Stripping the reference makes the set hold key values of its own.
    std::unordered_set<std::remove_cvref_t<decltype(key(items.front()))>> seen;
    for (const T& item : items) {
        // Tested before each item, so a limit of zero or less keeps nothing. The size is cast to
        // signed because a negative limit would otherwise compare as a huge unsigned number.
        if (static_cast<std::int64_t>(kept.size()) >= limit) break;
        // The first item with a key wins, so the order of `items` decides which duplicate
        // survives.
        if (seen.insert(key(item)).second) kept.push_back(item);
    }
    return kept;
}

// The rest ends at the stored moment itself: when `now` equals `restingUntil` the song is
// available again. No stored date means no rest.
bool isResting(const TrackPreference& preference, Date now) {
    return preference.restingUntil && now < *preference.restingUntil;
}

// Later first; an absent date counts as the distant past.
bool isNewer(const std::optional<Date>& a, const std::optional<Date>& b) {
    // Two absent dates answer false both ways round, so they count as equal and the caller's next
    // tie-break decides.
    if (!a || !b) return a.has_value() && !b.has_value();
    return *a > *b;
}

// The songs by reference: only the ones kept are copied, once.
std::vector<const Track*> favoriteSongs(const TrackPreferenceIndex& index, Date now) {
    // Pointers into the index's own preferences, and the songs returned point there too, so the
    // index must outlive the result.
    std::vector<const TrackPreference*> candidates;
    for (const TrackPreference& preference : index.preferences()) candidates.push_back(&preference);
    std::stable_sort(candidates.begin(), candidates.end(), [](const TrackPreference* a, const TrackPreference* b) {
        // Asking both ways round separates "older" from "equal"; the track id decides only when
        // neither date is newer.
        if (isNewer(a->affinityUpdatedAt, b->affinityUpdatedAt)) return true;
        if (isNewer(b->affinityUpdatedAt, a->affinityUpdatedAt)) return false;
        return a->track.id < b->track.id;
    });
    std::vector<const Track*> songs;
    for (const TrackPreference* preference : candidates) {
        if (preference->affinity == TrackAffinity::liked && !isResting(*preference, now)) {
            songs.push_back(&preference->track);
        }
    }
    return songs;
}

// Newest session first, without removing repeats; `OnePerRecording` does that later. The result
// points into `history`, which must stay alive and unchanged while it is used.
std::vector<const Track*> historySongs(const std::vector<ListeningSession>& history,
                                       const TrackPreferenceIndex& index, Date now) {
    std::vector<const ListeningSession*> sessions;
    for (const ListeningSession& session : history) sessions.push_back(&session);
    std::stable_sort(sessions.begin(), sessions.end(), [](const ListeningSession* a, const ListeningSession* b) {
        if (a->startedAt != b->startedAt) return a->startedAt > b->startedAt;
        // Sessions of one song that began at the same moment fall back to their own ids, so the
        // order does not depend on how the history was stored.
        if (a->track.id == b->track.id) return a->id.uuidString() < b->id.uuidString();
        return a->track.id < b->track.id;
    });
    std::vector<const Track*> songs;
    for (const ListeningSession* session : sessions) {
        const TrackPreference* preference = index.find(session->track);
        // A song without a preference is playable. One with a preference is dropped while disliked
        // or resting, so a song left out of the favourites for resting cannot return through the
        // history.
        const bool playable =
            !preference || (preference->affinity != TrackAffinity::disliked && !isResting(*preference, now));
        if (playable) songs.push_back(&session->track);
    }
    return songs;
}

// Skips a song whose id, normalised ISRC or catalog song identifier was met before; every
// song met, skipped or not, marks its keys as met.
class OnePerRecording {
public:
    bool admits(const Track& song) {
        const auto isrc = TrackIdentity::normalizedISRC(song.isrc);
        const auto catalogID = TrackIdentity::catalogSongID(song);
        // All three tests must come before the inserts below, or every song would find its own
        // keys and be refused.
        const bool seen = ids_.contains(song.id) || (isrc && isrcs_.contains(*isrc)) ||
                          (catalogID && catalogIDs_.contains(*catalogID));
        // Keys are stored for refused songs too, which links recordings in a chain. If song 1 has
        // ISRC X, song 2 with ISRC X is refused but its id is stored, so a later entry with id 2
        // and another ISRC is refused as well.
        ids_.insert(song.id);
        if (isrc) isrcs_.insert(*isrc);
        if (catalogID) catalogIDs_.insert(*catalogID);
        return !seen;
    }

private:
    std::unordered_set<ResourceID> ids_;
    std::unordered_set<std::string> isrcs_;
    std::unordered_set<ResourceID> catalogIDs_;
};

}  // namespace

// The temporary index lives until the delegated constructor returns. That is long enough, because
// the members filled there hold copies and not pointers into it.
HomeSelection::HomeSelection(const UserSnapshot& snapshot, const std::vector<MusicResource>& recentResources,
                             Date now)
    : HomeSelection(snapshot, TrackPreferenceIndex(snapshot.preferences), recentResources, now) {}

HomeSelection::HomeSelection(const UserSnapshot& snapshot, const TrackPreferenceIndex& index,
                             const std::vector<MusicResource>& recentResources, Date now) {
    // Sorted in a copy because the snapshot is const. Newest pin first, then by resource id.
    std::vector<PinnedResource> sortedPins = snapshot.pins;
    std::stable_sort(sortedPins.begin(), sortedPins.end(), [](const PinnedResource& a, const PinnedResource& b) {
        if (a.pinnedAt != b.pinnedAt) return a.pinnedAt > b.pinnedAt;
        return a.resource.id < b.resource.id;
    });
    pins = firstDistinct(sortedPins, pinLimit, [](const PinnedResource& p) { return p.resource.id; });
    // Playlists and recent resources are not sorted here: they keep the order they arrive in, and
    // the limit cuts off the end.
    playlists = firstDistinct(snapshot.playlists.items(), playlistLimit, [](const LocalPlaylist& p) { return p.id; });
    recent = firstDistinct(recentResources, recentLimit, [](const MusicResource& r) { return r.id; });
    tracks = tracksFor(snapshot, index, now, trackLimit);
}

std::vector<Track> HomeSelection::tracksFor(const UserSnapshot& snapshot, Date now, std::int64_t limit) {
    // Returns before the index is built, since no song could be kept anyway.
    if (limit < 1) return {};
    return tracksFor(snapshot, TrackPreferenceIndex(snapshot.preferences), now, limit);
}

std::vector<Track> HomeSelection::tracksFor(const UserSnapshot& snapshot, const TrackPreferenceIndex& index, Date now,
                                            std::int64_t limit) {
    if (limit < 1) return {};
    std::vector<Track> result;
    // One filter serves both passes, so a song kept as a favourite is not added again from the
    // history.
    OnePerRecording filter;
    // True once `limit` songs are kept.
    const auto keep = [&](const std::vector<const Track*>& songs) {
        for (const Track* song : songs) {
            // A refused song does not count towards the limit; the walk goes on to the next one.
            if (!filter.admits(*song)) continue;
            result.push_back(*song);
            if (static_cast<std::int64_t>(result.size()) >= limit) return true;
        }
        return false;
    };
    const std::vector<const Track*> favorites = favoriteSongs(index, now);
    // The two sizes together bound what can be kept, so a very large limit does not reserve more
    // than that: limit 1000 with 3 favourites and 10 sessions reserves 13. The cast is sound
    // because the limit is at least 1 here.
    result.reserve(std::min(static_cast<std::size_t>(limit), favorites.size() + snapshot.history.size()));
    // The history is sorted only when the favourites leave room for it.
    if (keep(favorites)) return result;
    // The answer is ignored: whether the limit was reached or the history ran out, the result is
    // complete.
    keep(historySongs(snapshot.history, index, now));
    return result;
}

}  // namespace lorvane
