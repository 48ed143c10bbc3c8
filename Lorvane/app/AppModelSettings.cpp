// The settings changes of the application model: each builds a changed copy of the settings
// envelope, saves it through the user's data, and brings the running parts in line with it.
#include "Lorvane/app/AppModel.h"
#include "LorvaneCore/model/RatingOutbox.h"

namespace lorvane {

// Saves changed settings and then adjusts the player, library and other running parts. Each change
// starts from a copy of the current envelope, so fields it does not touch are kept. Running parts
// follow only after a successful save; a failure is presented as an error and leaves them as they
// were. loadSettings has to succeed first, since the changes return at once while no settings are
// loaded.
bool AppModel::saveSettings(const SettingsEnvelope& envelope, bool publishBackground) {
    try {
        userData_->saveSettingsEnvelope(envelope, publishBackground);
        return true;
    } catch (...) {
        state_.presentError(std::current_exception());
        return false;
    }
}

// Does nothing once settings are loaded, so repeated calls do not set the player or the import
// status again.
void AppModel::loadSettings() {
    if (userData_->settingsLoaded()) return;
    try {
        userData_->loadSettings(executionProfile_ == LorvaneExecutionProfile::sandboxValidation);
    } catch (...) {
        state_.presentError(std::current_exception());
        return;
    }
    player_->setAffectsListeningHistory(userData_->settings().contributesToListeningHistory);
    library_->setImportStatus(LibraryImportStatus::restored(userData_->settingsEnvelope().libraryImportStartedAt));
}

void AppModel::changeSettings(const AppSettings& settings) {
    if (!userData_->settingsLoaded()) return;
    SettingsEnvelope envelope = userData_->settingsEnvelope();
    envelope.settings = settings;
    // Compares with the settings still in force, so it must come before the save. Changing the
    // choice in either direction also dismisses the notice.
    if (settings.contributesToListeningHistory != userData_->settings().contributesToListeningHistory) {
        envelope.listeningHistoryNoticeDismissed = true;
    }
    if (executionProfile_ == LorvaneExecutionProfile::sandboxValidation) {
        envelope.settings.syncLikes = false;
        envelope.settings.syncDislikes = false;
        envelope.settings.contributesToListeningHistory = false;
        envelope.outbox.clear();
    }
    // Has to follow the sandbox overrides, because the outbox is filtered by the settings that
    // will really be saved.
    envelope.outbox = RatingOutbox::permitted(envelope.outbox, envelope.settings);
    if (!saveSettings(envelope, false)) return;
    taste_->cancelRatingDelivery();
    // Reads the stored value, not the argument: in sandbox validation a request with true is saved
    // as false, and the player must get false.
    player_->setAffectsListeningHistory(userData_->settings().contributesToListeningHistory);
    // Turning the import off also stops account playlist reads and a sync already under way.
    if (!settings.importLibrary) {
        catalog_->pending().cancelAccountPlaylistReads();
        if (library_->isSyncing()) library_->cancelSyncTask();
    }
}

void AppModel::setContributesToListeningHistory(bool contributes) {
    if (!userData_->settingsLoaded() || executionProfile_ == LorvaneExecutionProfile::sandboxValidation) return;
    if (contributes == userData_->settings().contributesToListeningHistory) return;
    SettingsEnvelope envelope = userData_->settingsEnvelope();
    envelope.settings.contributesToListeningHistory = contributes;
    envelope.listeningHistoryNoticeDismissed = true;
    if (saveSettings(envelope, false)) player_->setAffectsListeningHistory(contributes);
}

void AppModel::dismissListeningHistoryNotice() {
    if (!userData_->settingsLoaded() || userData_->settingsEnvelope().listeningHistoryNoticeDismissed) return;
    SettingsEnvelope envelope = userData_->settingsEnvelope();
    envelope.listeningHistoryNoticeDismissed = true;
    try {
        userData_->settingsStore().save(envelope, false);
    } catch (...) {
        state_.presentError(std::current_exception());
        return;
    }
    // The envelope in memory changes only after the store has taken it, so a failed save leaves
    // the notice undismissed.
    userData_->setSettingsEnvelope(envelope);
}

void AppModel::setBackground(AppBackground background) {
    if (!userData_->settingsLoaded() || background == userData_->settings().background) return;
    SettingsEnvelope envelope = userData_->settingsEnvelope();
    envelope.settings.background = background;
    // The result can be ignored: saveSettings has presented any error, and nothing else here
    // depends on the save.
    saveSettings(envelope, true);
}

void AppModel::setContinuesWithStation(bool continues) {
    if (!userData_->settingsLoaded() || continues == userData_->settings().continuesWithStation) return;
    SettingsEnvelope envelope = userData_->settingsEnvelope();
    envelope.settings.continuesWithStation = continues;
    if (saveSettings(envelope, false)) continuation_->setEnabled();
}

}  // namespace lorvane
