// Cache size is the catalog and image caches together.
#include "Lorvane/preferences/StoragePaneState.h"

#include "Lorvane/preferences/ByteCountText.h"
#include "Lorvane/preferences/PreferencesDateText.h"

namespace lorvane {

StoragePaneState storagePaneState(const StoragePaneInput& input) {
    const CacheMetrics& metrics = input.metrics;
    StoragePaneState state;
    state.cacheSize = byteCountText(metrics.catalogBytes + metrics.imageBytes, input.locale);
    state.catalogEntries = countText(metrics.catalogEntries, input.locale);
    state.oldestEntry = preferencesDateText(metrics.oldestEntryDate, input.locale);
    state.imageCacheSize = byteCountText(metrics.imageBytes, input.locale);
    state.catalogCacheSize = byteCountText(metrics.catalogBytes, input.locale);
    state.isBusy = input.isMaintainingData || input.isSyncing;
    state.showsDetails = input.showsDetails;
    state.disclosureSymbol = input.showsDetails ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right");
    return state;
}

bool canResetAllData(const QString& confirmation, bool isMaintainingData, bool isSyncing) {
    return confirmation == QStringLiteral("RESET") && !isMaintainingData && !isSyncing;
}

}  // namespace lorvane
