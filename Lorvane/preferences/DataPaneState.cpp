// The status table of the cloud states and the grid of counts.
#include "Lorvane/preferences/DataPaneState.h"

#include "Lorvane/preferences/ByteCountText.h"
#include "Lorvane/views/Localized.h"

namespace lorvane {

// Turns the cloud sync state, the folder setting and the user's counts into plain values of
// display text for the Data pane. The functions keep nothing between calls, and their results
// compare by value, so a caller can tell whether what it shows has changed. A retry is offered for
// the failed state alone, which is also the one state that can carry a failure detail.
DataPaneStatus dataPaneStatus(UserCloudSyncState state) {
    using tamsel::PreferencesStatus;
    switch (state) {
    case UserCloudSyncState::notConfigured:
        return {PreferencesStatus::info, tr("Cloud sync is not enabled in this build."), false};
    case UserCloudSyncState::waiting: return {PreferencesStatus::waiting, tr("Waiting to sync with the sync folder"), false};
    case UserCloudSyncState::synchronized: return {PreferencesStatus::good, tr("Last folder sync completed"), false};
    case UserCloudSyncState::failed:
        return {PreferencesStatus::warning, tr("Not synced. Your data remains on this computer."), true};
    case UserCloudSyncState::accountChanged:
        return {PreferencesStatus::warning, tr("Sync folder changed. Sync is paused to protect your data."), false};
    }
    // Reached only by a value that no case above names; it gets the struct's defaults: info, an
    // empty title and no retry.
    return {};
}

std::optional<QString> dataPaneFailureDetail(UserCloudSyncState state, const std::optional<std::string>& failure) {
    // A failure text kept from an earlier pass is dropped once the state is no longer failed.
    if (state != UserCloudSyncState::failed || !failure) return std::nullopt;
    return QString::fromStdString(*failure);
}

DataPaneFolder dataPaneFolder(const std::optional<std::string>& folder, bool demo) {
    // Tested before the folder, so a demo with a folder set shows neither its path nor the sync
    // note.
    if (demo) return {std::nullopt, tr("The demo keeps its data on this computer and never syncs."), std::nullopt};
    const QString syncs = tr("Lorvane organization and listening history use your sync folder. Imported Apple Music "
                             "metadata and caches stay on this computer. Recovery requires a completed sync and the "
                             "same sync folder.");
    if (folder) return {QString::fromStdString(*folder), {}, syncs};
    return {std::nullopt,
            tr("No sync folder is set. To sync, start Lorvane with LORVANE_CLOUD_FOLDER=/absolute/path, or "
               "write {\"path\": \"/absolute/path\"} to cloud-folder.json in Lorvane’s "
               "Library/Preferences folder."),
            syncs};
}

DataPaneCounts dataPaneCounts(const UserDataCounts& counts, const QLocale& locale) {
    const auto cell = [&](const char* title, std::int64_t value) { return DataPaneCount{tr(title), countText(value, locale)}; };
    // Position carries the meaning: row 2, cell 0 is Local playlists, so a count moved here also
    // moves in the grid.
    return {{{cell("Songs", counts.songs), cell("Albums", counts.albums)},
             {cell("Artists", counts.artists), cell("Apple playlists", counts.applePlaylists)},
             {cell("Local playlists", counts.localPlaylists), cell("Pins", counts.pins)},
             {cell("Liked", counts.liked), cell("Disliked", counts.disliked)},
             {cell("Resting", counts.resting), cell("Listening sessions", counts.history)}}};
}

}  // namespace lorvane
