// The songs of a catalog playlist page as entries whose identifiers stay the same while the same
// page is read again, so selection, playback and drag can name one occurrence of a repeated song.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LorvaneCore/model/QueueEntry.h"
#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/navigation/BrowseTrackList.h"

namespace lorvane {

class BrowseTrackOccurrenceCache {
public:
    // `pageTracks` in page order; `orderedTracks` the derived (filtered, sorted) list of the same
    // page, built at `orderingRevision`. Entries come back in the order of `orderedTracks`.
    const std::vector<QueueEntry>& entries(const std::vector<Track>& pageTracks, std::uint64_t sourceRevision,
                                           const std::string& scope, std::int64_t orderingRevision,
                                           const BrowseTrackList& orderedTracks);

    // The first `limit` ordered entries (a negative limit counts as 0).
    const std::vector<QueueEntry>& limitedWindow(std::int64_t limit);

    std::int64_t buildCount() const { return buildCount_; }

private:
    void rebuildSource(const std::vector<Track>& pageTracks, std::uint64_t sourceRevision, const std::string& scope);
    void rebuildOrder(std::int64_t orderingRevision, const BrowseTrackList& orderedTracks);

    std::optional<std::string> scope_;
    std::optional<std::uint64_t> sourceRevision_;
    std::optional<std::int64_t> orderingRevision_;
    std::vector<QueueEntry> sourceEntries_;
    std::vector<QueueEntry> orderedEntries_;
    std::vector<QueueEntry> window_;
    std::optional<std::int64_t> windowLimit_;
    std::int64_t buildCount_ = 0;
};

}  // namespace lorvane
