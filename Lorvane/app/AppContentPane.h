// What the content pane asks of the application model: access, a page's retry, the access check,
// the Apple Music settings and the search field; and the models of the pane's cards.
#pragma once

#include <functional>

#include "Lorvane/app/AppModel.h"
#include "Lorvane/app/AppPreferences.h"
#include "Lorvane/preferences/PreferencesHost.h"
#include "Lorvane/screens/ContentPaneActions.h"

namespace lorvane {

class AppContentPane final : public ContentPaneActions {
public:
    AppContentPane(AppModel& model, std::function<void(bool musicPane)> openSettings);

    // The cards' models as the application's model holds them.
    static Cards cardsOver(AppModel& model, PreferencesHost& host,
                           std::function<void(PreferencesPaneID)> openPreferences);

    void requestAuthorization() override;
    void retryPage(const PageLoad& load) override;
    void refreshAccess() override;
    void openMusicSettings() override { openSettings_(true); }
    void focusSearch() override {
        if (focusSearch_) focusSearch_();
    }
    // The window's search focus, for the empty library's "Search songs".
    void setFocusSearch(std::function<void()> focusSearch) { focusSearch_ = std::move(focusSearch); }

private:
    AppModel& model_;
    std::function<void(bool musicPane)> openSettings_;
    // The notice's side of the settings: its "Got it" dismisses it for good.
    PreferencesHost host_;
    std::function<void()> focusSearch_{};
};

}  // namespace lorvane
