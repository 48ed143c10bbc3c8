// Cache size is the catalog and image caches together.
#include "Lorvane/preferences/StoragePaneState.h"

#include "Lorvane/preferences/ByteCountText.h"
#include "Lorvane/preferences/PreferencesDateText.h"
#include "Lorvane/views/Localized.h"

namespace lorvane {

// Turns raw cache metrics and activity flags into the texts and switches the pane shows, and holds
// the typed check and the wording for the reset. The functions share no state, so a caller asks
// again whenever an input changes. Sizes, counts and the date go through the one locale in the
// input, and the total is added up in bytes before it becomes text.
StoragePaneState storagePaneState(const StoragePaneInput& input) {
    const CacheMetrics& metrics = input.metrics;
    StoragePaneState state;
    state.cacheSize = byteCountText(metrics.catalogBytes + metrics.imageBytes, input.locale);
    state.catalogEntries = countText(metrics.catalogEntries, input.locale);
    state.oldestEntry = preferencesDateText(metrics.oldestEntryDate, input.locale);
    state.imageCacheSize = byteCountText(metrics.imageBytes, input.locale);
    state.catalogCacheSize = byteCountText(metrics.catalogBytes, input.locale);
    // Either activity alone makes the pane busy; it is free again only once both have ended.
    state.isBusy = input.isMaintainingData || input.isSyncing;
    state.showsDetails = input.showsDetails;
    state.disclosureSymbol = input.showsDetails ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right");
    return state;
}

// The comparison is case-sensitive and trims nothing: "reset" or "RESET " with a trailing space
// gives false, and so does the right word while either activity runs.
bool canResetAllData(const QString& confirmation, bool isMaintainingData, bool isSyncing) {
    return confirmation == QStringLiteral("RESET") && !isMaintainingData && !isSyncing;
}

QString startOverNote(bool syncs) {
    // Without sync the text leaves out other computers altogether, since the deletions stay on
    // this one.
    if (!syncs) {
        return tr("Deletes the Lorvane playlists, pins, ratings, rests and listening history currently saved on this "
                  "computer. Imported metadata and the saved queue are cleared locally. Apple Music data and "
                  "authorization are preserved. Sharing with Apple Music returns to off.");
    }
    return tr("Deletes the Lorvane playlists, pins, ratings, rests and listening history currently saved on this "
              "computer. These deletions sync to your other computers through your sync folder; data not yet "
              "downloaded is not deleted. Imported metadata and the saved queue are cleared locally. Apple Music "
              "data and authorization are preserved. Sharing with Apple Music returns to off.");
}

QString resetSheetMessage(bool syncs) {
    // Takes the same flag as startOverNote, so both texts must be given the same value or they
    // contradict each other about sync.
    if (!syncs) {
        return tr("This cannot be undone. The Lorvane data currently saved on this computer will be deleted. Your "
                  "Apple Music account will not be changed.");
    }
    return tr("This cannot be undone. The Lorvane data currently saved on this computer will be deleted. These "
              "deletions will sync through your sync folder. Data not yet downloaded or added on another computer "
              "may appear later. Your Apple Music account will not be changed.");
}

}  // namespace lorvane
