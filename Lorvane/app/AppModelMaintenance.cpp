// The maintenance actions of the preferences (cache clearings, the reset of all data on this
// machine) and the cache figures they show.
#include <QCoreApplication>

#include "Lorvane/app/AppModel.h"
#include "Lorvane/storage/UserDataError.h"

namespace lorvane {

namespace {

// Empties caches or all local data on request and reports the outcome through the application
// state. A shared maintenance flag keeps the actions from overlapping: each checks it first, and
// the longer ones hold it until their figures and status message are set. The two catalog
// clearings share clearCatalogCaches, which raises the flag and on success leaves lowering it to
// the caller. The full reset does its own steps in a fixed order around the emptying of the store.
std::string translated(const char* english) { return QCoreApplication::translate("Lorvane", english).toStdString(); }

}  // namespace

// Takes the figures anew from the caches, so it has to run after a clearing for the preferences to
// show the result. The catalog part is asked for the current storefront.
void AppModel::refreshPreferenceMetrics() {
    const CatalogCacheStatistics statistics = catalog_->diskCache().statistics(catalog_->storefront());
    state_.setPreferenceMetrics(CacheMetrics{.catalogEntries = statistics.entryCount,
                                             .catalogBytes = statistics.byteCount,
                                             .imageBytes = artwork_->cacheUsage().total(),
                                             .oldestEntryDate = statistics.oldestEntryDate,
                                             .countryCode = statistics.countryCode});
}

// True means the work is done and the maintenance flag is still raised; the caller must lower it.
// False means either a refusal, with nothing touched, or a failure already presented and the flag
// lowered.
bool AppModel::clearCatalogCaches() {
    if (state_.isMaintainingData() || library_->isSyncing()) return false;
    state_.setIsMaintainingData(true);
    try {
        catalog_->invalidate();
        catalog_->diskCache().clear();
        discoveries_->reset(true);
        discoveryCacheStore_->remove();
    } catch (...) {
        state_.presentError(std::current_exception());
        state_.setIsMaintainingData(false);
        return false;
    }
    return true;
}

// Contains no co_await, so once it runs it goes from raising the flag to lowering it without
// suspending.
async::Task<void> AppModel::clearCaches() {
    if (!clearCatalogCaches()) co_return;
    attribution_->reset();
    artwork_->reset();
    artworkBroker_->reset();
    refreshPreferenceMetrics();
    state_.setStatusMessage(translated("Caches cleared. Your playlists and preferences were preserved."));
    state_.setIsMaintainingData(false);
}

// Checks the maintenance flag but does not raise it, and unlike the catalog clearing it may run
// during a library sync.
void AppModel::clearImageCache() {
    if (state_.isMaintainingData()) return;
    artwork_->reset();
    artworkBroker_->reset();
    refreshPreferenceMetrics();
    state_.setStatusMessage(translated("Image cache cleared."));
}

async::Task<void> AppModel::clearCatalogCache() {
    if (!clearCatalogCaches()) co_return;
    attribution_->reset();
    refreshPreferenceMetrics();
    state_.setStatusMessage(translated("Catalog cache cleared."));
    state_.setIsMaintainingData(false);
}

bool AppModel::resetAllData(const std::string& confirmation) {
    // The match is exact: "reset" or "RESET " is refused, without a message.
    if (confirmation != "RESET") return false;
    if (state_.isMaintainingData() || library_->isSyncing() || !userData_->store()) return false;
    state_.setIsMaintainingData(true);
    try {
        catalog_->invalidate();
        catalog_->diskCache().clear();
        attribution_->reset();
        explore_->setExploring(false);
        artwork_->reset();
        artworkBroker_->reset();
        discoveries_->reset(true);
        discoveryCacheStore_->remove();
        // The store is looked up again here; if it is gone, the exception takes the same path as
        // any other failure below.
        LocalStore* store = userData_->store();
        if (!store) throw UserDataError::storageUnavailable();
        store->reset();
        // The store is empty now: publish that at once, so that no later failure leaves the old
        // snapshot in memory to be saved and synced again over the reset.
        userData_->resetSnapshot();
        // Scheduled only after the empty snapshot is published, so the sync starts from the reset
        // data.
        if (UserCloudCoordinator* cloud = userData_->cloud()) cloud->schedule();
        taste_->cancelRatingDelivery();
        player_->setAffectsListeningHistory(false);
        userData_->resetSettings();
        // An access check still waiting for its answer holds the old generation and will drop that
        // answer.
        access().renewAuthorizationGeneration();
        navigation_->page().beginNavigation();
        library_->cancelSync();
        library_->setImportStatus(LibraryImportStatus::idle());
        playback_->reset();
        artworkBroker_->reset();
        artworkBroker_->clearIdentities();
        playback_->setQueue(QueueState());
        navigation_->page().clear();
        navigation_->list().reset();
        navigation_->clearHistory();
        search_->reset();
        catalog_->invalidate();
    } catch (...) {
        // Nothing is rolled back: steps before the failure stay done, so false does not mean that
        // the data is still there.
        state_.presentError(std::current_exception());
        state_.setIsMaintainingData(false);
        return false;
    }
    refreshPreferenceMetrics();
    state_.setStatusMessage(translated(
        "Lorvane data was reset on this Mac. These deletions will sync to iCloud; data not yet downloaded may appear "
        "later. Your Apple Music account was preserved."));
    state_.setIsMaintainingData(false);
    return true;
}

}  // namespace lorvane
