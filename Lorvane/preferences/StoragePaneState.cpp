// Cache size is the catalog and image caches together.
#include "Lorvane/preferences/StoragePaneState.h"

#include "Lorvane/preferences/ByteCountText.h"
#include "Lorvane/preferences/PreferencesDateText.h"

namespace lorvane {

StoragePaneState storagePaneState(const StoragePaneInput& input) {
    const CacheMetrics& metrics = input.metrics;
    StoragePaneState state;
    state.cacheSize = byteCountText(metrics.catalogBytes + metrics.imageBytes);
    state.catalogEntries = countText(metrics.catalogEntries);
    state.oldestEntry = preferencesDateText(metrics.oldestEntryDate);
    state.imageCacheSize = byteCountText(metrics.imageBytes);
    state.catalogCacheSize = byteCountText(metrics.catalogBytes);
    state.isBusy = input.isMaintainingData || input.isSyncing;
    state.showsDetails = input.showsDetails;
    state.disclosureSymbol = input.showsDetails ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right");
    return state;
}

bool canResetAllData(const QString& confirmation, bool isMaintainingData, bool isSyncing) {
    return confirmation == QStringLiteral("RESET") && !isMaintainingData && !isSyncing;
}

}  // namespace lorvane
