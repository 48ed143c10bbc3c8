// The import scenes' states.
#include "Lorvane/snapshot/SnapshotImportScenes.h"

namespace lorvane {

// Empties the model's library, page and player, turns import off, and then adds what the named
// scene changes. apply finishes by storing the status that importStatus builds for the scene at
// the model's wall-clock time. Running statuses come from feeding sample updates to a
// LibraryImportRun, while the others are created directly in their end state.
std::vector<LibraryImportArrival> SnapshotImportScenes::sampleArrivals() {
    return {{"Noite Aberta", "Cais Norte"},
            {"Vento de Lado", "Os Faróis"},
            {"Casa de Vidro", "Lume Quieto"},
            {"Fim de Feira", "Pátio & Co."},
            {"Rio Abaixo", "Rua Clara"}};
}

CatalogExploreItem SnapshotImportScenes::sampleExploreItem() {
    return CatalogExploreItem{.id = "7", .kind = CatalogExploreItem::Kind::genre, .title = "Eletrônica", .artworkURL = std::nullopt};
}

LibraryImportStatus SnapshotImportScenes::importStatus(const std::string& scene, Date now) {
    // The start is counted back from the given time, so a running scene has been going for 252
    // seconds, or 4 minutes 12 seconds, at that moment.
    const Date start = now.addingTimeInterval(-importAge);
    if (scene == "empty-running" || scene == "empty-bar") {
        LibraryImportRun run(start);
        run.apply(LibraryImportUpdate{
            .stage = LibraryImportStage::songs, .count = 8200, .total = std::nullopt, .arrivals = sampleArrivals()});
        return LibraryImportStatus::running(run);
    }
    if (scene == "empty-running-long") {
        LibraryImportRun run(start);
        // The song stage is applied before the artist stage, so the run has received its 12438
        // songs when the count moves on to 3210 of 9870 artists.
        run.apply(LibraryImportUpdate{.stage = LibraryImportStage::songs, .count = 12438, .total = std::nullopt, .arrivals = {}});
        std::vector<LibraryImportArrival> arrivals;
        // The artist names move into the first field and the detail is left out, so the first
        // arrival becomes "Cais Norte" alone. The dereference requires every sample arrival to
        // have a detail.
        for (const LibraryImportArrival& arrival : sampleArrivals()) arrivals.push_back({*arrival.detail, std::nullopt});
        run.apply(LibraryImportUpdate{
            .stage = LibraryImportStage::identifyingArtists, .count = 3210, .total = 9870, .arrivals = arrivals});
        return LibraryImportStatus::running(run);
    }
    if (scene == "empty-interrupted") return LibraryImportStatus::interrupted();
    if (scene == "empty-closed") return LibraryImportStatus::closedWhileImporting();
    if (scene == "empty-failed") return LibraryImportStatus::failed(false, LibraryImportFailureCause::unknown);
    if (scene == "empty-nothing") return LibraryImportStatus::completed(LibraryImportTotals(0, 0, 0, 0));
    if (scene == "empty-completed") return LibraryImportStatus::completed(LibraryImportTotals(12438, 1204, 3871, 86));
    // Scenes that change something other than the import, such as "empty-browse" or
    // "empty-noaccess", end up here.
    return LibraryImportStatus::idle();
}

void SnapshotImportScenes::apply(const std::string& scene, SnapshotModel& model) {
    model.userData.assignSnapshot(UserSnapshot{});
    model.storeEnvelope([](SettingsEnvelope& envelope) { envelope.listeningHistoryNoticeDismissed = false; });
    // The settings are copied, changed and stored back, so the other settings keep their values.
    AppSettings settings = model.userData.settings();
    settings.importLibrary = false;
    model.storeSettings(settings);
    // The page and the player are cleared as well as the user data, so no sample song is left
    // beside the empty library.
    model.page().setRecentResources({});
    model.page().setResources({});
    model.page().setTracks({});
    model.playback.setQueue(QueueState{});
    model.playback.setPreviewTrack(std::nullopt);

    if (scene == "empty-browse") {
        model.navigation.remember(true);
        model.navigation.leaveSearch();
        model.navigation.showBrowse(BrowseCollection::library, BrowseCategory::songs);
    }
    if (scene == "empty-noaccess") model.setAuthorized(false);
    if (scene == "empty-dismissed") {
        model.storeEnvelope([](SettingsEnvelope& envelope) { envelope.importWelcomeDismissed = true; });
    }
    // The import status is the same as for "empty-running"; Explore being open with one item sets
    // this scene apart.
    if (scene == "empty-bar") {
        model.explore.setExploring(true);
        model.explore.setItems({sampleExploreItem()});
    }
    model.library.setImportStatus(importStatus(scene, model.wallClock.now()));
}

}  // namespace lorvane
