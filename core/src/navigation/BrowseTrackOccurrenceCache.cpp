// Occurrence entries of a catalog playlist page, kept stable across re-reads of the same page.
#include "LorvaneCore/navigation/BrowseTrackOccurrenceCache.h"

#include <algorithm>
#include <unordered_map>

#include "LorvaneCore/foundation/UUID.h"

namespace lorvane {

// Gives each occurrence of a track on a page its own identifier and keeps it when the same scope
// is read again. entries rebuilds everything when the scope or source revision changes, only the
// order when just the ordering revision does, and otherwise returns the stored list. limitedWindow
// cuts that list, so entries has to run first. The returned references point at cached vectors
// that later calls refill.
const std::vector<QueueEntry>& BrowseTrackOccurrenceCache::entries(const std::vector<Track>& pageTracks,
                                                                   std::uint64_t sourceRevision,
                                                                   const std::string& scope,
                                                                   std::int64_t orderingRevision,
                                                                   const BrowseTrackList& orderedTracks) {
    const bool sourceCurrent = scope_ == scope && sourceRevision_ == sourceRevision;
    if (!sourceCurrent) {
        rebuildSource(pageTracks, sourceRevision, scope);
    } else if (orderingRevision_ == orderingRevision) {
        return orderedEntries_;
    }
    // A rebuilt source needs this even under an unchanged ordering revision, because the ordered
    // entries are copies of the source entries.
    rebuildOrder(orderingRevision, orderedTracks);
    return orderedEntries_;
}

void BrowseTrackOccurrenceCache::rebuildSource(const std::vector<Track>& pageTracks, std::uint64_t sourceRevision,
                                               const std::string& scope) {
    // Another page never inherits identifiers.
    std::unordered_map<ResourceID, std::vector<const QueueEntry*>> previous;
    // The map points into sourceEntries_, so that vector must stay untouched until the loop below
    // is done; the new entries therefore grow in a separate vector.
    if (scope_ == scope) {
        for (const QueueEntry& entry : sourceEntries_) previous[entry.track.id].push_back(&entry);
    }
    std::unordered_map<ResourceID, std::size_t> seen;
    std::vector<QueueEntry> rebuilt;
    rebuilt.reserve(pageTracks.size());
    for (const Track& track : pageTracks) {
        // n counts the earlier occurrences on this page. If a track was there twice and now
        // appears three times, the first two take the old identifiers in turn and the third gets a
        // new one.
        const std::size_t n = seen[track.id]++;
        const auto group = previous.find(track.id);
        if (group != previous.end() && group->second.size() > n) {
            rebuilt.push_back(QueueEntry{group->second[n]->id, track});
        } else {
            rebuilt.push_back(QueueEntry{UUID::random(), track});
        }
    }
    sourceEntries_ = std::move(rebuilt);
    scope_ = scope;
    sourceRevision_ = sourceRevision;
}

void BrowseTrackOccurrenceCache::rebuildOrder(std::int64_t orderingRevision, const BrowseTrackList& orderedTracks) {
    // Keyed by the whole track, not its id, so an ordered track must equal its page track to find
    // its entry.
    std::unordered_map<Track, std::vector<const QueueEntry*>> groups;
    for (const QueueEntry& entry : sourceEntries_) groups[entry.track].push_back(&entry);
    std::unordered_map<Track, std::size_t> seen;
    std::vector<QueueEntry> ordered;
    ordered.reserve(orderedTracks.size());
    for (const Track& track : orderedTracks) {
        const auto group = groups.find(track);
        if (group == groups.end()) continue;
        const std::size_t n = seen[track]++;
        // Occurrences beyond those on the page are dropped, so the result can be shorter than
        // orderedTracks.
        if (n < group->second.size()) ordered.push_back(*group->second[n]);
    }
    orderedEntries_ = std::move(ordered);
    orderingRevision_ = orderingRevision;
    // The window was cut from the previous order and must not outlive it.
    window_.clear();
    windowLimit_.reset();
    ++buildCount_;
}

const std::vector<QueueEntry>& BrowseTrackOccurrenceCache::limitedWindow(std::int64_t limit) {
    if (windowLimit_ && *windowLimit_ == limit) return window_;
    const auto count = static_cast<std::int64_t>(orderedEntries_.size());
    // Of 5 entries, a limit of 3 gives the first three, 9 gives all five and a negative limit
    // gives none.
    if (limit < count) {
        window_.assign(orderedEntries_.begin(), orderedEntries_.begin() + std::max<std::int64_t>(limit, 0));
    } else {
        window_ = orderedEntries_;
    }
    windowLimit_ = limit;
    return window_;
}

}  // namespace lorvane
