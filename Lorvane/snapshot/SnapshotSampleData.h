// The built-in sample data of snapshot mode: six songs, four resources, a liked song, three local
// playlists, two pins, cache figures and a queue, all dated at one fixed instant so every run
// looks the same; the store-asset contents; and the step that puts the sample into a model.
#pragma once

#include <vector>

#include "Lorvane/snapshot/SnapshotModel.h"
#include "LorvaneCore/artwork/CacheMetrics.h"
#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/model/LocalPlaylist.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/QueueEntry.h"
#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/model/UserSnapshot.h"

namespace lorvane {

class SnapshotSampleData final {
public:
    // 2026-10-19 00:00:00 UTC.
    static constexpr Date referenceDate = Date::fromTimeIntervalSince1970(1792368000);

    static std::vector<Track> songs();
    static std::vector<MusicResource> resources();
    // One entry per song, each with a new identifier.
    static std::vector<QueueEntry> entries(const std::vector<Track>& songs);
    // "Rock" (all), "Eletrônica" (the last three), "Coffee Beats" (none), made at `date`.
    static std::vector<LocalPlaylist> playlists(const std::vector<QueueEntry>& entries, Date date);
    // The sample user snapshot over freshly made entries.
    static UserSnapshot userSnapshot(const std::vector<QueueEntry>& entries);
    static CacheMetrics cacheMetrics();

    static std::vector<Track> storeSongs();
    static std::vector<MusicResource> storeResources();
    // "Morning" (all), "Focus" (the last three), "Evening" (the first three), made at `date`.
    static std::vector<LocalPlaylist> storePlaylists(const std::vector<QueueEntry>& entries, Date date);

    // Puts the sample into a sample-mode model built by the composition root: authorised and
    // able to play, settings loaded with the import on and the history notice dismissed, the
    // sample snapshot, cache figures, page lists, queue and preview song, the queue in the sidebar.
    static void apply(SnapshotModel& model);
};

}  // namespace lorvane
