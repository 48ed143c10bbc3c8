// The sample values and their installation in a sample model.
#include "Lorvane/snapshot/SnapshotSampleData.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "Lorvane/views/Localized.h"

namespace lorvane {

namespace {

// Builds two sets of fixed sample values, one for the ordinary scenes and one under the store
// names, and installs the first in a model. Songs come first, entries wrap them with random
// identifiers, and the playlists, the snapshot and the queue are then made from those entries.
// Durations and dates repeat from run to run, but entry and playlist identifiers do not, so one
// list of entries has to be passed along wherever identifiers must agree.
Track song(const std::string& prefix, int index, const std::string& title, const std::string& artist,
           const std::string& album, double duration) {
    return Track(Track::Parts{.id = ResourceID{prefix + std::to_string(index), ResourceKind::song, ResourceOrigin::catalog},
                              .title = title,
                              .artist = artist,
                              .album = album,
                              .duration = duration});
}

MusicResource catalogResource(std::string id, ResourceKind kind, std::string title, std::string subtitle) {
    return MusicResource{.id = ResourceID{std::move(id), kind, ResourceOrigin::catalog},
                         .title = std::move(title),
                         .subtitle = std::move(subtitle)};
}

std::string localized(const char* key) { return tr(key).toStdString(); }

std::vector<QueueEntry> lastThree(const std::vector<QueueEntry>& entries) {
    // The count is capped by the size so that the iterator cannot move before the beginning: six
    // entries give indices 3 to 5, two give both, and none gives an empty list.
    return std::vector<QueueEntry>(entries.end() - std::min<std::ptrdiff_t>(3, std::ssize(entries)), entries.end());
}

std::vector<QueueEntry> firstThree(const std::vector<QueueEntry>& entries) {
    // Capped in the same way: six entries give indices 0 to 2, and a shorter list is copied whole.
    return std::vector<QueueEntry>(entries.begin(), entries.begin() + std::min<std::ptrdiff_t>(3, std::ssize(entries)));
}

LocalPlaylist playlist(std::string name, std::vector<QueueEntry> entries, Date date) {
    return LocalPlaylist{.id = UUID::random(), .name = std::move(name), .entries = std::move(entries),
                         .createdAt = date, .updatedAt = date};
}

}  // namespace

std::vector<Track> SnapshotSampleData::songs() {
    static const std::array<std::pair<const char*, const char*>, 6> rows{{
        {"Tidal Arithmetic (2012 Remaster)", "Fennel Radio"},
        {"Paper Satellites", "Lowland Choir"},
        {"Copper Weather", "Meridian Glass"},
        {"Lantern Static", "Tessel Bay"},
        {"Quiet Gravity", "Juniper Atlas"},
        {"Slow Orbit Home", "Orchard Signal"},
    }};
    std::vector<Track> songs;
    for (int i = 0; i < int(rows.size()); ++i) {
        // Identifiers run from fixture-0 to fixture-5, and durations rise by 20 from 240 for the
        // first song to 340 for the last.
        songs.push_back(song("fixture-", i, rows[i].first, rows[i].second, "Sample album", 240 + 20 * i));
    }
    return songs;
}

std::vector<MusicResource> SnapshotSampleData::resources() {
    return {
        catalogResource("artist-1", ResourceKind::artist, "Fennel Radio", localized("Artist")),
        catalogResource("artist-2", ResourceKind::artist, "Harbour & Pine", localized("Artist")),
        catalogResource("album-1", ResourceKind::album, "Tidal Arithmetic", localized("Album")),
        catalogResource("station-1", ResourceKind::station, "Chill", localized("Station")),
    };
}

std::vector<QueueEntry> SnapshotSampleData::entries(const std::vector<Track>& songs) {
    std::vector<QueueEntry> entries;
    // A song that occurs twice in the list gets two entries, told apart by their identifiers.
    for (const Track& track : songs) entries.push_back(QueueEntry{UUID::random(), track});
    return entries;
}

std::vector<LocalPlaylist> SnapshotSampleData::playlists(const std::vector<QueueEntry>& entries, Date date) {
    return {playlist("Rock", entries, date), playlist("Eletrônica", lastThree(entries), date),
            playlist("Coffee Beats", {}, date)};
}

UserSnapshot SnapshotSampleData::userSnapshot(const std::vector<QueueEntry>& entries) {
    UserSnapshot snapshot;
    std::vector<MusicResource> library = resources();
    // Needs at least one entry, because the liked song is taken from the front of the list without
    // a check.
    snapshot.preferences = {TrackPreference{.track = entries.front().track,
                                            .affinity = TrackAffinity::liked,
                                            .affinityUpdatedAt = referenceDate,
                                            .restedAt = std::nullopt,
                                            .restingUntil = std::nullopt}};
    snapshot.playlists = playlists(entries, referenceDate);
    // Pins are copied out before the list is moved into the snapshot below; after that move its
    // contents could no longer be relied on. With the four sample resources, the pins are the two
    // artists.
    for (std::size_t i = 0; i < std::min<std::size_t>(2, library.size()); ++i) {
        snapshot.pins.push_back(PinnedResource{library[i], referenceDate});
    }
    for (const QueueEntry& entry : entries) snapshot.library.push_back(entry.track);
    snapshot.libraryResources = std::move(library);
    snapshot.librarySyncedAt = referenceDate;
    return snapshot;
}

CacheMetrics SnapshotSampleData::cacheMetrics() {
    return CacheMetrics{.catalogEntries = 24,
                        .catalogBytes = 86000,
                        .imageBytes = 2400000,
                        .oldestEntryDate = referenceDate,
                        .countryCode = "br"};
}

std::vector<Track> SnapshotSampleData::storeSongs() {
    static const std::array<std::pair<const char*, const char*>, 6> rows{{
        {"Amber Sky", "Studio North"},
        {"Quiet Streets", "Evening Lines"},
        {"Open Horizon", "Soft Signal"},
        {"Blue Hours", "Night Shapes"},
        {"First Light", "Studio North"},
        {"After Rain", "Soft Signal"},
    }};
    std::vector<Track> songs;
    for (int i = 0; i < int(rows.size()); ++i) {
        // Durations go from 210 to 295 in steps of 17, and the separate prefix keeps these
        // identifiers apart from those of the other sample songs.
        songs.push_back(song("store-", i, rows[i].first, rows[i].second, "Northern Lights", 210 + 17 * i));
    }
    return songs;
}

std::vector<MusicResource> SnapshotSampleData::storeResources() {
    return {catalogResource("store-artist", ResourceKind::artist, "Studio North", localized("Artist")),
            catalogResource("store-album", ResourceKind::album, "Northern Lights", "Studio North")};
}

std::vector<LocalPlaylist> SnapshotSampleData::storePlaylists(const std::vector<QueueEntry>& entries, Date date) {
    return {playlist("Morning", entries, date), playlist("Focus", lastThree(entries), date),
            playlist("Evening", firstThree(entries), date)};
}

void SnapshotSampleData::apply(SnapshotModel& model) {
    model.setAuthorized(true);
    model.setCanPlay(true);
    model.storeEnvelope([](SettingsEnvelope& envelope) { envelope.listeningHistoryNoticeDismissed = true; });
    const std::vector<Track> sampleSongs = songs();
    model.setPreferenceMetrics(cacheMetrics());
    // Works on a copy of the current settings, so only the import flag differs when it is stored
    // back.
    AppSettings settings = model.userData.settings();
    settings.importLibrary = true;
    model.storeSettings(settings);

    // Made once and used for both the snapshot and the queue, so the entries of "Rock" and of the
    // queue carry the same identifiers. A second call would give new ones.
    const std::vector<QueueEntry> sampleEntries = entries(sampleSongs);
    model.userData.assignSnapshot(userSnapshot(sampleEntries));
    model.page().setRecentResources(resources());
    model.page().setResources(resources());
    model.page().setTracks(sampleSongs);
    // The current entry has to be named by the identifier of an entry in this same list; the first
    // is taken, and its song is also the preview below.
    model.playback.setQueue(QueueState{.entries = sampleEntries, .currentEntryID = sampleEntries.front().id, .revision = 0});
    model.playback.setPreviewTrack(sampleSongs.front());
    model.navigation.setSidebar(SidebarSection::queue);
}

}  // namespace lorvane
