// A window model with plain fields, for the window's tests.
#pragma once

#include "Lorvane/window/SessionWindowModel.h"

namespace lorvane::testing {

// Answers the window's questions from public fields that a test sets directly, and records what
// the window asks for. Writing a field tells nobody, so a test emits changed() itself afterwards;
// the overrides that alter a field emit it on their own.
class FakeWindowModel final : public SessionWindowModel {
public:
    bool isAuthorized() const override { return authorized; }
    bool isSampleMode() const override { return sampleMode; }
    std::optional<std::string> errorMessage() const override { return error; }
    std::optional<std::string> statusMessage() const override { return status; }
    AppBackground background() const override { return theme; }
    bool importsLibrary() const override { return imports; }
    LibraryImportStatus importStatus() const override { return importState; }
    bool isSyncing() const override { return syncing; }
    bool showsImportPrompt() const override { return importPrompt; }
    bool isExploring() const override { return exploring; }
    // Hands out the field itself, so assigning localPlaylists changes what a kept reference shows.
    const std::vector<LocalPlaylist>& playlists() const override { return localPlaylists; }

    void clearErrorMessage() override {
        error.reset();
        emit changed();
    }
    // Emits even when the new status equals the old one.
    void setImportStatus(LibraryImportStatus value) override {
        importState = std::move(value);
        emit changed();
    }
    // Only counts the request: syncing stays as the test set it and no change is told.
    void syncLibrary() override { ++syncs; }
    void openExplore() override {
        exploring = true;
        emit changed();
    }

    // The defaults describe an authorized session at rest, with no message and the import on.
    bool authorized = true;
    bool sampleMode = false;
    std::optional<std::string> error;
    std::optional<std::string> status;
    AppBackground theme = AppBackground::none;
    bool imports = true;
    LibraryImportStatus importState = LibraryImportStatus::idle();
    bool syncing = false;
    bool importPrompt = false;
    bool exploring = false;
    std::vector<LocalPlaylist> localPlaylists;
    int syncs = 0;
};

}  // namespace lorvane::testing
