// What the content pane asks of the application model: access, a page's retry, the access check,
// the Apple Music settings, the import invitation and the listening-history notice; the import's
// other cards come with the import screens, so for them there is none yet.
#pragma once

#include <functional>

#include "Lorvane/app/AppModel.h"
#include "Lorvane/app/AppPreferencesHost.h"
#include "Lorvane/screens/ContentPaneActions.h"

namespace lorvane {

class AppContentPane final : public ContentPaneActions {
public:
    AppContentPane(AppModel& model, std::function<void(bool musicPane)> openSettings);

    void requestAuthorization() override;
    void retryPage(const PageLoad& load) override;
    void refreshAccess() override;
    void openMusicSettings() override { openSettings_(true); }
    bool drawsImportCard(LibraryImportCard card) const override;
    QWidget* importCard(LibraryImportCard card, QWidget* parent) override;
    QWidget* listeningHistoryNotice(QWidget* parent) override;

private:
    AppModel& model_;
    std::function<void(bool musicPane)> openSettings_;
    // The notice's side of the settings: its "Got it" dismisses it for good.
    AppPreferencesHost host_;
};

}  // namespace lorvane
