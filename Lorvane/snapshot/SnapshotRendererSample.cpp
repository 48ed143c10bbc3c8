// The store-asset contents and the sidebar scenes, put into the sample model.
#include <QDateTime>

#include <algorithm>

#include "Lorvane/snapshot/SnapshotRenderer.h"
#include "Lorvane/snapshot/SnapshotSampleData.h"

namespace lorvane {

namespace {

// The calendar day `days` before `now` in the local calendar, at the same time of day.
Date daysBefore(Date now, int days) {
    // Days are stepped on the calendar and not as spans of 86400 seconds, so the clock time holds
    // across a daylight-saving change. Qt counts in whole milliseconds, hence the factor of 1000
    // each way. A moment Qt cannot represent falls back to `now`.
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(qint64(now.timeIntervalSince1970() * 1000)).addDays(-days);
    if (!moment.isValid()) return now;
    return Date::fromTimeIntervalSince1970(double(moment.toMSecsSinceEpoch()) / 1000);
}

}  // namespace

// One song list feeds the library, the page and the queue, and the playlists are built from the
// same entries as the queue, so these agree. The user snapshot is edited as a copy and assigned
// once. The renderer calls this before prepareScene, which picks its playlist, album or artist
// from what is stored by then.
void SnapshotRenderer::applyStoreAssets(SnapshotModel& model) {
    const std::vector<Track> songs = SnapshotSampleData::storeSongs();
    const std::vector<QueueEntry> entries = SnapshotSampleData::entries(songs);
    const std::vector<MusicResource> resources = SnapshotSampleData::storeResources();
    const Date now = model.wallClock.now();
    UserSnapshot snapshot = model.userData.snapshot();
    snapshot.library = songs;
    snapshot.libraryResources = resources;
    snapshot.preferences = {};
    snapshot.pins = {};
    for (const MusicResource& resource : resources) snapshot.pins.push_back(PinnedResource{resource, now});
    snapshot.playlists = SnapshotSampleData::storePlaylists(entries, now);
    model.userData.assignSnapshot(std::move(snapshot));
    model.page().setRecentResources(resources);
    model.page().setResources(resources);
    model.page().setTracks(songs);
    // The first entry becomes the current one, so the store songs must hold at least one song:
    // front() on an empty vector is undefined.
    model.playback.setQueue(QueueState{.entries = entries, .currentEntryID = entries.front().id, .revision = 0});
    model.playback.setPreviewTrack(songs.front());
}

// Names are compared whole, and one that is not listed here gets the liked section. The station
// scene shares the queue section.
SidebarSection SnapshotRenderer::sidebarSection(const std::string& scene) {
    if (scene == "sidebar-playlists") return SidebarSection::playlists;
    if (scene == "sidebar-disliked") return SidebarSection::disliked;
    if (scene == "sidebar-resting") return SidebarSection::resting;
    if (scene == "sidebar-history") return SidebarSection::history;
    if (scene == "sidebar-queue" || scene == "sidebar-station") return SidebarSection::queue;
    return SidebarSection::liked;
}

std::vector<MusicResource> SnapshotRenderer::sampleLibraryPlaylists() {
    auto playlist = [](std::string id, std::string title) {
        return MusicResource{.id = ResourceID{std::move(id), ResourceKind::playlist, ResourceOrigin::library},
                             .title = std::move(title),
                             .subtitle = "Apple Music",
                             .playlistSource = LibraryPlaylistSource::appleMusicAPI};
    };
    return {playlist("p.preview", "Soul Essentials"),
            playlist("p.preview-long", "Uma playlist com um título mais comprido")};
}

void SnapshotRenderer::applySidebarScene(const std::string& scene, SnapshotModel& model) {
    model.navigation.setSidebar(sidebarSection(scene));
    if (scene == "sidebar-station") {
        const std::vector<Track>& tracks = model.page().tracks();
        // At most one page track follows the station. The min keeps the iterator range valid on an
        // empty page, where the list comes out empty.
        std::vector<Track> upcoming(tracks.begin(), tracks.begin() + std::min<std::size_t>(1, tracks.size()));
        model.playback.showSampleStation(
            MusicResource{.id = ResourceID{"ra.sample", ResourceKind::station, ResourceOrigin::catalog},
                          .title = "Start Again Station"},
            std::move(upcoming));
    }
    const Date now = model.wallClock.now();
    UserSnapshot snapshot = model.userData.snapshot();
    const std::vector<Track> tracks = model.page().tracks();
    // These two lists are rebuilt from the page's tracks alone. The library resources are kept,
    // and the sample playlists are appended to them below.
    snapshot.preferences.clear();
    snapshot.history.clear();
    // With five tracks, 0 to 2 are liked and 3 and 4 disliked, each marked an hour earlier than
    // the one before; 0, 2 and 4 are also resting from now.
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        TrackPreference preference{.track = tracks[i],
                                   .affinity = i < 3 ? TrackAffinity::liked : TrackAffinity::disliked,
                                   .affinityUpdatedAt = now.addingTimeInterval(-3600.0 * double(i)),
                                   .restedAt = std::nullopt,
                                   .restingUntil = std::nullopt};
        if (i % 2 == 0) {
            preference.restedAt = now;
            preference.restingUntil = now.addingTimeInterval(TrackPreference::restDuration);
        }
        snapshot.preferences.push_back(std::move(preference));
        // Halving the index puts two sessions on a day: tracks 0 and 1 today, 2 and 3 yesterday.
        // The odd one of each pair starts an hour before the even one.
        const Date day = daysBefore(now, int(i / 2));
        snapshot.history.push_back(ListeningSession{.id = UUID::random(),
                                                    .track = tracks[i],
                                                    .startedAt = i % 2 == 1 ? day.addingTimeInterval(-3600) : day,
                                                    .endedAt = std::nullopt,
                                                    .listenedSeconds = 0});
    }
    for (const MusicResource& playlist : sampleLibraryPlaylists()) snapshot.libraryResources.push_back(playlist);
    model.userData.assignSnapshot(std::move(snapshot));
}

}  // namespace lorvane
