// What the content pane asks of the application model: access, a page's retry, the access check
// and the Apple Music settings; and the models of the pages' cards, with the window's search focus.
#pragma once

#include <functional>

#include "Lorvane/app/AppModel.h"
#include "Lorvane/app/AppPreferences.h"
#include "Lorvane/preferences/PreferencesHost.h"
#include "Lorvane/screens/ContentPaneActions.h"
#include "Lorvane/screens/PaneCards.h"

namespace lorvane {

class AppContentPane final : public ContentPaneActions {
public:
    AppContentPane(AppModel& model, std::function<void(bool musicPane)> openSettings);

    // The cards' models as the application's model holds them.
    static PaneCards cardsOver(AppModel& model, PreferencesHost& host,
                               std::function<void(PreferencesPaneID)> openPreferences,
                               std::function<void()> focusSearch = {});

    void requestAuthorization() override;
    void retryPage(const PageLoad& load) override;
    void refreshAccess() override;
    void openMusicSettings() override { openSettings_(true); }
    // The window's search focus, for the empty library's "Search songs".
    void setFocusSearch(std::function<void()> focusSearch) { focusSearch_ = std::move(focusSearch); }
    // What the pages' cards are built over.
    const PaneCards& cards() const { return cards_; }

private:
    AppModel& model_;
    std::function<void(bool musicPane)> openSettings_;
    // The notice's side of the settings: its "Got it" dismisses it for good.
    PreferencesHost host_;
    std::function<void()> focusSearch_{};
    PaneCards cards_;
};

}  // namespace lorvane
