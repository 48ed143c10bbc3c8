// The main window's view of the application: the application state, the window settings, the
// library's import and sync, Explore and the user's playlists, with one change signal.
#pragma once

#include <QObject>

#include "Lorvane/access/Library.h"
#include "Lorvane/explore/Explore.h"
#include "Lorvane/navigation/Navigation.h"
#include "Lorvane/state/AppState.h"
#include "Lorvane/storage/UserData.h"
#include "Lorvane/window/SessionWindowModel.h"
#include "LorvaneAsync/Executor.h"

namespace lorvane {

class AppWindowModel final : public SessionWindowModel {
    Q_OBJECT
public:
    // Every part outlives the window model.
    struct Parts {
        AppState& state;
        UserData& userData;
        Library& library;
        Navigation& navigation;
        Explore& explore;
        async::Executor& executor;
    };

    explicit AppWindowModel(Parts parts, QObject* parent = nullptr);

    bool isAuthorized() const override { return parts_.state.access().isAuthorized(); }
    bool isSampleMode() const override { return parts_.state.access().isSampleMode(); }
    // A change refused in Settings is told there, where the user acted: the main window, raised
    // over Settings by the window manager for its alert, would take the user away from it.
    std::optional<std::string> errorMessage() const override {
        if (parts_.state.refusedSetting()) return std::nullopt;
        return parts_.state.errorMessage();
    }
    std::optional<std::string> statusMessage() const override { return parts_.state.statusMessage(); }
    AppBackground background() const override { return parts_.userData.settings().background; }
    bool importsLibrary() const override { return parts_.userData.settings().importLibrary; }
    LibraryImportStatus importStatus() const override { return parts_.library.importStatus(); }
    bool isSyncing() const override { return parts_.library.isSyncing(); }
    bool showsImportPrompt() const override { return parts_.navigation.list().importPrompt().has_value(); }
    bool isExploring() const override { return parts_.explore.isExploring(); }
    const std::vector<LocalPlaylist>& playlists() const override { return parts_.userData.snapshot().playlists; }

    void clearErrorMessage() override { parts_.state.clearErrorMessage(); }
    void setImportStatus(LibraryImportStatus status) override { parts_.library.setImportStatus(std::move(status)); }
    void syncLibrary() override;
    void openExplore() override;

private:
    // What the window reads of the user snapshot: whether a library was imported, and which local
    // playlists exist (the rename command's target). A like changes neither.
    struct SnapshotFacts {
        std::optional<Date> librarySyncedAt;
        std::vector<UUID> playlistIDs;
        bool operator==(const SnapshotFacts&) const = default;
    };
    SnapshotFacts snapshotFacts() const;

    Parts parts_;
    SnapshotFacts facts_;
};

}  // namespace lorvane
