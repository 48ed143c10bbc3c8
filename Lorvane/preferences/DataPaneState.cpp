// The status table of the cloud states and the grid of counts.
#include "Lorvane/preferences/DataPaneState.h"

#include "Lorvane/preferences/ByteCountText.h"
#include "Lorvane/views/Localized.h"

namespace lorvane {

DataPaneStatus dataPaneStatus(UserCloudSyncState state) {
    using tamsel::PreferencesStatus;
    switch (state) {
    case UserCloudSyncState::notConfigured:
        return {PreferencesStatus::info, tr("Cloud sync is not enabled in this build."), false};
    case UserCloudSyncState::waiting: return {PreferencesStatus::waiting, tr("Waiting to sync with iCloud"), false};
    case UserCloudSyncState::synchronized: return {PreferencesStatus::good, tr("Last iCloud sync completed"), false};
    case UserCloudSyncState::failed:
        return {PreferencesStatus::warning, tr("Not synced. Your data remains on this computer."), true};
    case UserCloudSyncState::accountChanged:
        return {PreferencesStatus::warning, tr("Apple Account changed. Sync is paused to protect your data."), false};
    }
    return {};
}

DataPaneCounts dataPaneCounts(const UserDataCounts& counts, const QLocale& locale) {
    const auto cell = [&](const char* title, std::int64_t value) { return DataPaneCount{tr(title), countText(value, locale)}; };
    return {{{cell("Songs", counts.songs), cell("Albums", counts.albums)},
             {cell("Artists", counts.artists), cell("Apple playlists", counts.applePlaylists)},
             {cell("Local playlists", counts.localPlaylists), cell("Pins", counts.pins)},
             {cell("Liked", counts.liked), cell("Disliked", counts.disliked)},
             {cell("Resting", counts.resting), cell("Listening sessions", counts.history)}}};
}

}  // namespace lorvane
