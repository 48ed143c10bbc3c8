// What the Apple Music pane shows and allows, derived from the models it reads.
#pragma once

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/library/LibraryImportStatus.h"
#include "LorvaneCore/model/AppSettings.h"

#include <QLocale>
#include <QString>

#include <cstddef>
#include <optional>
#include <string>

namespace lorvane {

struct MusicPaneInput {
    bool isAuthorized = false;
    bool isMaintainingData = false;
    bool isSandboxValidation = false;
    // The built-in demo catalog runs: no account is connected, whatever the access says.
    bool isDemo = false;
    std::optional<std::string> countryCode;
    AppSettings settings;
    std::optional<Date> librarySyncedAt;
    std::size_t pendingRatingChanges = 0;
    std::optional<Date> ratingsSyncedAt;
    LibraryImportStatus importStatus;
    bool isSyncing = false;
    bool isSendingRatings = false;
    // The views' locale, which dates and counts are written in.
    QLocale locale{QLocale::English, QLocale::UnitedStates};
};

// The row under "Last library import": a running stage with its count and "Stop", or a warning.
struct ImportStatusRow {
    bool running = false;  // else a warning status row
    QString title;
    QString count;  // the running stage's count, formatted

    bool operator==(const ImportStatusRow&) const = default;
};

struct MusicPaneState {
    QString connection;
    QString country;
    bool importLibrary = false;
    bool importNowEnabled = false;
    bool showsSyncProgress = false;
    QString lastImport;
    std::optional<ImportStatusRow> importStatus;
    bool contributesToListeningHistory = false;
    bool listeningHistoryEnabled = true;
    bool syncLikes = false;
    bool syncDislikes = false;
    bool ratingSwitchesEnabled = true;
    bool showsSandboxNotes = false;
    bool hasPendingChanges = false;
    QString pendingChanges;
    bool retryEnabled = false;
    QString lastRatingSent;
    bool showsSendingRatings = false;

    bool operator==(const MusicPaneState&) const = default;
};

MusicPaneState musicPaneState(const MusicPaneInput& input);
std::optional<ImportStatusRow> importStatusRow(const LibraryImportStatus& status, const QLocale& locale);

}  // namespace lorvane
