// The content pane's actions as tasks of the application model.
#include "Lorvane/app/AppContentPane.h"

#include "Lorvane/pages/ImportInvitationCard.h"
#include "Lorvane/preferences/ListeningHistoryNotices.h"
#include "Lorvane/state/SettingsActions.h"
#include "LorvaneAsync/Spawn.h"

namespace lorvane {

AppContentPane::AppContentPane(AppModel& model, std::function<void(bool musicPane)> openSettings)
    : model_(model),
      openSettings_(std::move(openSettings)),
      host_(AppPreferencesHost::partsOf(model)) {}

void AppContentPane::requestAuthorization() { async::spawn(model_.executor(), model_.requestAuthorization()); }

void AppContentPane::retryPage(const PageLoad& load) { async::spawn(model_.executor(), model_.retryPage(load)); }

void AppContentPane::refreshAccess() { async::spawn(model_.executor(), model_.refreshAccess()); }

// The import's progress and outcome cards come with the import screens.
bool AppContentPane::drawsImportCard(LibraryImportCard card) const { return card == LibraryImportCard::firstAccess; }

QWidget* AppContentPane::importCard(LibraryImportCard card, QWidget* parent) {
    if (!drawsImportCard(card)) return nullptr;
    auto* invitation = new ImportInvitationCard(model_.access().isAuthorized(), parent);
    // Starting from the invitation also counts as having seen the listening-history note.
    QObject::connect(invitation, &ImportInvitationCard::primaryRequested, invitation, [this] {
        model_.settings().dismissListeningHistoryNotice();
        if (model_.access().isAuthorized()) {
            model_.library().startImport();
        } else {
            requestAuthorization();
        }
    });
    QObject::connect(invitation, &ImportInvitationCard::notNowRequested, invitation,
                     [this] { model_.library().dismissImportCard(); });
    return invitation;
}

QWidget* AppContentPane::listeningHistoryNotice(QWidget* parent) {
    return new ListeningHistoryNotice(
        ListeningHistoryNoticeParts{.userData = model_.userData(),
                                    .host = host_,
                                    .openPreferences = [this](PreferencesPaneID) { openSettings_(true); }},
        parent);
}

}  // namespace lorvane
