// What the content pane asks of the application model: access, a page's retry, the access check
// and the Apple Music settings; the request for the window's search field, as a signal the window
// answers; and the models of the pages' cards.
#pragma once

#include <functional>

#include <QObject>

#include "Lorvane/app/AppModel.h"
#include "Lorvane/app/AppPreferences.h"
#include "Lorvane/preferences/PreferencesHost.h"
#include "Lorvane/screens/ContentPaneActions.h"
#include "Lorvane/screens/PaneCards.h"

namespace lorvane {

class AppContentPane final : public QObject, public ContentPaneActions {
    Q_OBJECT
public:
    AppContentPane(AppModel& model, std::function<void(bool musicPane)> openSettings);

    // The cards' models as the application's model holds them.
    static PaneCards cardsOver(AppModel& model, PreferencesHost& host,
                               std::function<void(PreferencesPaneID)> openPreferences);

    void requestAuthorization() override;
    void retryPage(const PageLoad& load) override;
    void refreshAccess() override;
    void openMusicSettings() override { openSettings_(true); }
    void focusSearch() override { emit searchRequested(); }
    // What the pages' cards are built over.
    const PaneCards& cards() const { return cards_; }

signals:
    // A page asks for the catalog search field (the empty library's "Search songs").
    void searchRequested();

private:
    AppModel& model_;
    std::function<void(bool musicPane)> openSettings_;
    // The notice's side of the settings: its "Got it" dismisses it for good.
    PreferencesHost host_;
    PaneCards cards_;
};

}  // namespace lorvane
