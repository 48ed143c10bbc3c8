// The content pane's actions as tasks of the application model.
#include "Lorvane/app/AppContentPane.h"

#include "Lorvane/screens/ImportCardView.h"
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

bool AppContentPane::drawsImportCard(LibraryImportCard) const { return true; }

QWidget* AppContentPane::importCard(LibraryImportCard card, QWidget* parent) {
    return new ImportCardView(
        ImportCardView::Parts{.library = model_.library(),
                              .access = model_.access(),
                              .explore = model_.explore(),
                              .wallClock = model_.wallClock(),
                              .clock = PageClock{model_.clock(), model_.executor()},
                              .requestAuthorization = [this] { requestAuthorization(); },
                              .dismissListeningHistoryNotice = [this] { model_.settings().dismissListeningHistoryNotice(); },
                              .focusSearch = focusSearch_},
        card, parent);
}

QWidget* AppContentPane::listeningHistoryNotice(QWidget* parent) {
    return new ListeningHistoryNotice(
        ListeningHistoryNoticeParts{.userData = model_.userData(),
                                    .host = host_,
                                    .openPreferences = [this](PreferencesPaneID) { openSettings_(true); }},
        parent);
}

}  // namespace lorvane
