// The settings changes: each builds a changed copy of the settings envelope, saves it through the
// user's data, and brings the player, the rating delivery, the import and the continuation in line.
#include "Lorvane/state/SettingsActions.h"

#include "Lorvane/access/Library.h"
#include "Lorvane/catalog/MusicCatalogService.h"
#include "Lorvane/playback/Continuation.h"
#include "Lorvane/playback/MusicPlaybackController.h"
#include "Lorvane/storage/SaveResult.h"
#include "Lorvane/storage/UserData.h"
#include "Lorvane/taste/Taste.h"
#include "LorvaneCore/model/RatingOutbox.h"
#include "LorvaneCore/storage/SettingsEnvelope.h"

namespace lorvane {

SettingsActions::SettingsActions(Parts parts) : parts_(parts) {}

bool SettingsActions::saveSettings(const SettingsEnvelope& envelope, bool publishBackground, AskedIn askedIn) {
    UserData& userData = parts_.userData;
    // A refusal of one setting changed in Settings is told there, with the setting's name; any
    // other by the user data, in the main window.
    UserData::FailureReport report;
    const std::optional<RefusedSetting> refused = RefusedSetting::between(userData.settings(), envelope.settings);
    if (askedIn == AskedIn::settings && refused) {
        report = [&state = parts_.state, refused = *refused](std::exception_ptr error) {
            state.presentRefusedSetting(std::move(error), refused);
        };
    }
    // Shown at once and written off the main loop; a write refused later puts the written
    // settings back on screen, reported as above, and the running parts follow them.
    const SaveResult written = userData.writeSettingsEnvelope(envelope, std::move(report));
    if (written.wasRefused()) return false;
    std::weak_ptr<bool> alive = alive_;
    const AppBackground background = envelope.settings.background;
    written.whenSettled([this, alive, publishBackground, background](bool durable) {
        if (alive.expired()) return;
        if (!durable) {
            followWrittenSettings();
        } else if (publishBackground && parts_.userData.settings().background == background) {
            // A later choice settled first has published its own already.
            parts_.userData.settingsStore().publishBackground(background);
        }
    });
    return true;
}

void SettingsActions::followWrittenSettings() {
    parts_.player.setAffectsListeningHistory(parts_.userData.settings().contributesToListeningHistory);
    parts_.continuation.setEnabled();
}

void SettingsActions::loadSettings() {
    UserData& userData = parts_.userData;
    if (userData.settingsLoaded()) return;
    try {
        userData.loadSettings(parts_.sandboxValidation);
    } catch (...) {
        parts_.state.presentError(std::current_exception());
        return;
    }
    parts_.player.setAffectsListeningHistory(userData.settings().contributesToListeningHistory);
    parts_.library.setImportStatus(LibraryImportStatus::restored(userData.settingsEnvelope().libraryImportStartedAt));
}

void SettingsActions::changeSettings(const AppSettings& settings, AskedIn askedIn) {
    UserData& userData = parts_.userData;
    if (!userData.settingsLoaded()) return;
    SettingsEnvelope envelope = userData.settingsEnvelope();
    envelope.settings = settings;
    if (settings.contributesToListeningHistory != userData.settings().contributesToListeningHistory) {
        envelope.listeningHistoryNoticeDismissed = true;
    }
    if (parts_.sandboxValidation) {
        envelope.settings.syncLikes = false;
        envelope.settings.syncDislikes = false;
        envelope.settings.contributesToListeningHistory = false;
        envelope.outbox.clear();
    }
    envelope.outbox = RatingOutbox::permitted(envelope.outbox, envelope.settings);
    if (!saveSettings(envelope, false, askedIn)) return;
    parts_.taste.cancelRatingDelivery();
    parts_.player.setAffectsListeningHistory(userData.settings().contributesToListeningHistory);
    if (!settings.importLibrary) {
        parts_.catalog.pending().cancelAccountPlaylistReads();
        if (parts_.library.isSyncing()) parts_.library.cancelSyncTask();
    }
}

void SettingsActions::setContributesToListeningHistory(bool contributes, AskedIn askedIn) {
    UserData& userData = parts_.userData;
    if (!userData.settingsLoaded() || parts_.sandboxValidation) return;
    if (contributes == userData.settings().contributesToListeningHistory) return;
    SettingsEnvelope envelope = userData.settingsEnvelope();
    envelope.settings.contributesToListeningHistory = contributes;
    envelope.listeningHistoryNoticeDismissed = true;
    if (saveSettings(envelope, false, askedIn)) parts_.player.setAffectsListeningHistory(contributes);
}

void SettingsActions::dismissListeningHistoryNotice() {
    UserData& userData = parts_.userData;
    if (!userData.settingsLoaded() || userData.settingsEnvelope().listeningHistoryNoticeDismissed) return;
    SettingsEnvelope envelope = userData.settingsEnvelope();
    envelope.listeningHistoryNoticeDismissed = true;
    // A refusal brings the notice back and is told in the main window.
    userData.writeSettingsEnvelope(std::move(envelope));
}

void SettingsActions::setBackground(AppBackground background, AskedIn askedIn) {
    UserData& userData = parts_.userData;
    if (!userData.settingsLoaded() || background == userData.settings().background) return;
    SettingsEnvelope envelope = userData.settingsEnvelope();
    envelope.settings.background = background;
    saveSettings(envelope, true, askedIn);
}

void SettingsActions::setContinuesWithStation(bool continues) {
    UserData& userData = parts_.userData;
    if (!userData.settingsLoaded() || continues == userData.settings().continuesWithStation) return;
    SettingsEnvelope envelope = userData.settingsEnvelope();
    envelope.settings.continuesWithStation = continues;
    if (saveSettings(envelope, false, AskedIn::mainWindow)) parts_.continuation.setEnabled();
}

}  // namespace lorvane
