// The maintenance actions of the preferences (cache clearings, the reset of all data on this
// machine) and the cache figures they show.
#include "Lorvane/state/DataMaintenance.h"

#include <QCoreApplication>

#include "Lorvane/access/Library.h"
#include "Lorvane/artwork/ArtworkPipeline.h"
#include "Lorvane/artwork/NativeArtworkBroker.h"
#include "Lorvane/catalog/MusicCatalogService.h"
#include "Lorvane/catalog/TrackAttributionStore.h"
#include "Lorvane/explore/Explore.h"
#include "Lorvane/navigation/Navigation.h"
#include "Lorvane/navigation/Search.h"
#include "Lorvane/playback/MusicPlaybackController.h"
#include "Lorvane/playback/Playback.h"
#include "Lorvane/state/AppState.h"
#include "Lorvane/storage/UserData.h"
#include "Lorvane/storage/UserDataError.h"
#include "Lorvane/taste/DiscoveryCacheStore.h"
#include "Lorvane/taste/DiscoveryController.h"
#include "Lorvane/taste/Taste.h"

namespace lorvane {

namespace {

// Carries out cache clearing and the full data reset across the parts handed in. The maintaining
// flag in the application state serves as the lock: the clearings and the reset refuse to start
// while it is set, and those that touch the catalog set it for their own duration. Failures caught
// on the way are reported through the same state. The reset releases the flag only when both its
// writes have settled, which can be after the call has returned.
std::string maintenanceText(const char* english) { return QCoreApplication::translate("Lorvane", english).toStdString(); }

}  // namespace

DataMaintenance::DataMaintenance(Parts parts) : parts_(parts) {}

void DataMaintenance::refreshPreferenceMetrics() {
    const CatalogCacheStatistics statistics = parts_.catalog.diskCache().statistics(parts_.catalog.storefront());
    parts_.state.setPreferenceMetrics(CacheMetrics{.catalogEntries = statistics.entryCount,
                                             .catalogBytes = statistics.byteCount,
                                             .imageBytes = parts_.artwork.cacheUsage().total(),
                                             .oldestEntryDate = statistics.oldestEntryDate,
                                             .countryCode = statistics.countryCode});
}

// On true the maintaining flag is still set, and the caller must release it after its own steps.
// On false there is nothing for the caller to release: either the work never began, or the failure
// was reported and the flag lowered here.
bool DataMaintenance::clearCatalogCaches() {
    if (parts_.state.isMaintainingData() || parts_.library.isSyncing()) return false;
    parts_.state.setIsMaintainingData(true);
    try {
        parts_.catalog.invalidate();
        parts_.catalog.diskCache().clear();
        parts_.discoveries.reset(true);
        parts_.discoveryCache.remove();
    } catch (...) {
        parts_.state.presentError(std::current_exception());
        parts_.state.setIsMaintainingData(false);
        return false;
    }
    return true;
}

async::Task<void> DataMaintenance::clearCaches() {
    // The body never awaits, so once it runs it goes to its end without suspending.
    if (!clearCatalogCaches()) co_return;
    parts_.attribution.reset();
    parts_.artwork.reset();
    parts_.artworkBroker.reset();
    refreshPreferenceMetrics();
    parts_.state.setStatusMessage(maintenanceText("Caches cleared. Your playlists and preferences were preserved."));
    parts_.state.setIsMaintainingData(false);
}

void DataMaintenance::clearImageCache() {
    // The flag is tested but not set, as the work is done before the call returns. Unlike the
    // catalog clearings, this one is not held back by a library sync.
    if (parts_.state.isMaintainingData()) return;
    parts_.artwork.reset();
    parts_.artworkBroker.reset();
    refreshPreferenceMetrics();
    parts_.state.setStatusMessage(maintenanceText("Image cache cleared."));
}

async::Task<void> DataMaintenance::clearCatalogCache() {
    if (!clearCatalogCaches()) co_return;
    parts_.attribution.reset();
    refreshPreferenceMetrics();
    parts_.state.setStatusMessage(maintenanceText("Catalog cache cleared."));
    parts_.state.setIsMaintainingData(false);
}

bool DataMaintenance::resetAllData(const std::string& confirmation) {
    // The match is exact, so "reset" or a trailing space is turned down before anything is
    // touched.
    if (confirmation != "RESET") return false;
    if (parts_.state.isMaintainingData() || parts_.library.isSyncing() || !parts_.userData.store()) return false;
    parts_.state.setIsMaintainingData(true);
    // Declared outside the try because the callbacks registered after it need both results.
    SaveResult emptied;
    SaveResult settingsReset;
    try {
        parts_.catalog.invalidate();
        parts_.catalog.diskCache().clear();
        parts_.attribution.reset();
        parts_.explore.setExploring(false);
        parts_.artwork.reset();
        parts_.artworkBroker.reset();
        parts_.discoveries.reset(true);
        parts_.discoveryCache.remove();
        // The empty snapshot is published at once, so that no later failure leaves the old one in
        // memory to be saved and synced again over the reset; the store is emptied on its writer.
        emptied = parts_.userData.resetStore();
        // A refusal stops the reset here, before the settings, queue and navigation are touched;
        // the caches cleared above stay cleared.
        if (emptied.wasRefused()) {
            parts_.state.setIsMaintainingData(false);
            return false;
        }
        // Without a coordinator there is nothing to schedule; the same condition picks the closing
        // text further down.
        if (UserCloudCoordinator* cloud = parts_.userData.cloud()) cloud->schedule();
        parts_.taste.cancelRatingDelivery();
        parts_.player.setAffectsListeningHistory(false);
        settingsReset = parts_.userData.resetSettings();
        parts_.state.access().renewAuthorizationGeneration();
        parts_.navigation.page().beginNavigation();
        parts_.library.cancelSync();
        parts_.library.setImportStatus(LibraryImportStatus::idle());
        parts_.playback.reset();
        parts_.artworkBroker.reset();
        parts_.artworkBroker.clearIdentities();
        parts_.playback.setQueue(QueueState());
        parts_.navigation.page().clear();
        parts_.navigation.list().reset();
        parts_.navigation.clearHistory();
        parts_.search.reset();
        parts_.catalog.invalidate();
    } catch (...) {
        parts_.state.presentError(std::current_exception());
        parts_.state.setIsMaintainingData(false);
        return false;
    }
    refreshPreferenceMetrics();
    // Said done once the store is empty and the settings are written; a failed commit or settings
    // write was reported by the user data, which put the stored data or settings back.
    const bool syncs = parts_.userData.cloud() != nullptr;
    // The callbacks can run after this object is gone, so they hold a weak reference to alive_ and
    // capture the state and the sync choice instead of this.
    emptied.whenSettled([alive = std::weak_ptr<const bool>(alive_), &state = parts_.state, syncs,
                         settingsReset](bool durable) {
        // Nested so that both outcomes are known together. If the store's write lasts but the
        // settings' write does not, no success text is shown, yet the flag is still released.
        settingsReset.whenSettled([alive, &state, syncs, durable](bool settingsDurable) {
            // Comes before any use of state, since that reference is relied on only while alive_
            // exists.
            if (!alive.lock()) return;
            if (durable && settingsDurable) state.setStatusMessage(resetDoneText(syncs));
            state.setIsMaintainingData(false);
        });
    });
    // True means that the reset went through its steps in memory, not that the writes have lasted;
    // the status text tells that later.
    return true;
}

std::string DataMaintenance::resetDoneText(bool syncs) {
    if (!syncs) return maintenanceText("Lorvane data was reset on this computer. Your Apple Music account was preserved.");
    return maintenanceText(
        "Lorvane data was reset on this computer. These deletions will sync through your sync folder; data not yet "
        "downloaded may appear later. Your Apple Music account was preserved.");
}

}  // namespace lorvane
