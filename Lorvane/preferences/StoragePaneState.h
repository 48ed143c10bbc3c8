// What the Storage pane shows and allows: the cache figures, the busy rule over its buttons, the
// disclosure of the details, and the rule of the "Start over" confirmation.
#pragma once

#include "LorvaneCore/artwork/CacheMetrics.h"

#include <QLocale>
#include <QString>

namespace lorvane {

struct StoragePaneInput {
    CacheMetrics metrics;
    bool isMaintainingData = false;
    bool isSyncing = false;
    bool showsDetails = false;
    // The views' locale, which sizes, counts and dates are written in.
    QLocale locale{QLocale::English, QLocale::UnitedStates};
};

struct StoragePaneState {
    QString cacheSize;
    QString catalogEntries;
    QString oldestEntry;
    QString imageCacheSize;
    QString catalogCacheSize;
    bool isBusy = false;
    bool showsDetails = false;
    QString disclosureSymbol;

    bool operator==(const StoragePaneState&) const = default;
};

StoragePaneState storagePaneState(const StoragePaneInput& input);

// The reset's delete button: exactly "RESET" typed, and no maintenance or library sync running.
bool canResetAllData(const QString& confirmation, bool isMaintainingData, bool isSyncing);

// What "Start over" deletes, under the Storage pane's button and in the reset sheet: the deletions
// reach other computers only where this run syncs through the user's sync folder, and nothing is
// said of them where nothing syncs (the demo, no folder chosen, a development build).
QString startOverNote(bool syncs);
QString resetSheetMessage(bool syncs);

}  // namespace lorvane
