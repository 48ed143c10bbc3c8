// The Apple Music pane's rules: the connection and country texts, the four conditions of
// "Import now", the import status rows and the rating rows.
#include "Lorvane/preferences/MusicPaneState.h"

#include "Lorvane/preferences/ByteCountText.h"
#include "Lorvane/preferences/PreferencesDateText.h"
#include "Lorvane/views/Localized.h"

namespace lorvane {
namespace {

// Turns a snapshot of settings, access and progress into the plain texts and flags the pane draws.
// musicPaneState fills the result field by field and asks importStatusRow for the row under the
// last import, which in turn takes its running title from the stage. Nothing is kept between
// calls, so a changed input shows only once the state is derived again.
QString stageTitle(LibraryImportStage stage) {
    switch (stage) {
    case LibraryImportStage::songs: return tr("Importing songs");
    case LibraryImportStage::identifyingArtists: return tr("Identifying artists");
    case LibraryImportStage::albums: return tr("Importing albums");
    case LibraryImportStage::artists: return tr("Importing artists");
    case LibraryImportStage::playlists: return tr("Importing playlists");
    }
    return {};
}

}  // namespace

// Gives nullopt for a status matched by none of the tests below, so the pane has no row to draw.
// The count is filled for a running import alone, and it is the count of the current stage, not a
// total.
std::optional<ImportStatusRow> importStatusRow(const LibraryImportStatus& status, const QLocale& locale) {
    using S = LibraryImportStatus;
    if (const auto* running = std::get_if<S::Running>(&status.value())) {
        return ImportStatusRow{true, stageTitle(running->run.stage), countText(running->run.count(running->run.stage), locale)};
    }
    // A refused Apple request has its own advice; the remaining causes share one general text.
    if (const auto* failed = std::get_if<S::Failed>(&status.value())) {
        return ImportStatusRow{false, failed->cause == LibraryImportFailureCause::appleRequest
                                          ? tr("Apple Music did not accept Lorvane’s request. Try again in a moment.")
                                          : tr("Could not import"),
                               {}};
    }
    if (status.is<S::Interrupted>()) return ImportStatusRow{false, tr("Import stopped"), {}};
    if (status.is<S::ClosedWhileImporting>()) return ImportStatusRow{false, tr("Lorvane closed during the import"), {}};
    return std::nullopt;
}

MusicPaneState musicPaneState(const MusicPaneInput& input) {
    MusicPaneState state;
    // Demo is tested before access, so a demo run with isAuthorized true still reads "Demo
    // catalog, no account".
    state.connection = input.isDemo ? tr("Demo catalog, no account") : input.isAuthorized ? tr("Connected") : tr("Not connected");
    // An absent code and an empty one both give the dash; "us" gives "US".
    state.country = input.countryCode && !input.countryCode->empty()
                        ? QString::fromStdString(*input.countryCode).toUpper()
                        : QStringLiteral("—");
    state.importLibrary = input.settings.importLibrary;
    // One failing condition is enough to disable the button: authorized, with importing on and no
    // sync running, it still stays off during data maintenance.
    state.importNowEnabled = input.settings.importLibrary && input.isAuthorized && !input.isSyncing &&
                             !input.isMaintainingData;
    state.showsSyncProgress = input.isSyncing;
    state.lastImport = preferencesDateText(input.librarySyncedAt, input.locale);
    state.importStatus = importStatusRow(input.importStatus, input.locale);
    state.contributesToListeningHistory = input.settings.contributesToListeningHistory;
    // The sandbox profile disables the switch but leaves the stored value above as it is, so the
    // pane still shows the user's setting.
    state.listeningHistoryEnabled = !input.isSandboxValidation;
    state.syncLikes = input.settings.syncLikes;
    state.syncDislikes = input.settings.syncDislikes;
    state.ratingSwitchesEnabled = !input.isSandboxValidation;
    state.showsSandboxNotes = input.isSandboxValidation;
    state.hasPendingChanges = input.pendingRatingChanges > 0;
    state.pendingChanges = state.hasPendingChanges ? countText(std::int64_t(input.pendingRatingChanges), input.locale)
                                                   : QStringLiteral("0");
    // Depends on access and on no sending being under way; the number of waiting changes is told
    // separately by hasPendingChanges.
    state.retryEnabled = !input.isSendingRatings && input.isAuthorized;
    state.lastRatingSent = preferencesDateText(input.ratingsSyncedAt, input.locale);
    state.showsSendingRatings = input.isSendingRatings;
    return state;
}

}  // namespace lorvane
