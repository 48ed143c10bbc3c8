// The main window's view of the application model: the application state, the window settings,
// the library's import and sync, Explore and the user's playlists, with one change signal.
#pragma once

#include <QObject>

#include "Lorvane/app/AppModel.h"
#include "Lorvane/window/SessionWindowModel.h"

namespace lorvane {

class AppWindowModel final : public SessionWindowModel {
    Q_OBJECT
public:
    explicit AppWindowModel(AppModel& model, QObject* parent = nullptr);

    bool isAuthorized() const override { return model_.access().isAuthorized(); }
    bool isSampleMode() const override { return model_.access().isSampleMode(); }
    std::optional<std::string> errorMessage() const override { return model_.state().errorMessage(); }
    std::optional<std::string> statusMessage() const override { return model_.state().statusMessage(); }
    AppBackground background() const override { return model_.userData().settings().background; }
    bool importsLibrary() const override { return model_.userData().settings().importLibrary; }
    LibraryImportStatus importStatus() const override { return model_.library().importStatus(); }
    bool isSyncing() const override { return model_.library().isSyncing(); }
    bool showsImportPrompt() const override { return model_.navigation().list().importPrompt().has_value(); }
    bool isExploring() const override { return model_.explore().isExploring(); }
    std::vector<LocalPlaylist> playlists() const override { return model_.userData().snapshot().playlists; }

    void clearErrorMessage() override { model_.state().clearErrorMessage(); }
    void setImportStatus(LibraryImportStatus status) override { model_.library().setImportStatus(std::move(status)); }
    void syncLibrary() override;
    void openExplore() override;

private:
    AppModel& model_;
};

}  // namespace lorvane
