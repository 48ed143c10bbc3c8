// What the main window reads and asks of the application beyond navigation and search: the
// application state (access, error and status messages, sample mode), the window's settings, the
// library's import and sync, Explore and the user's playlists. The composition root gives the
// window one; `changed` fires after any of these values changed.
#pragma once

#include <QObject>

#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/library/LibraryImportStatus.h"
#include "LorvaneCore/model/AppBackground.h"
#include "LorvaneCore/model/LocalPlaylist.h"

#include <QObject>

#include <optional>
#include <string>
#include <vector>

namespace lorvane {

class SessionWindowModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isAuthorized() const = 0;
    virtual bool isSampleMode() const = 0;
    virtual std::optional<std::string> errorMessage() const = 0;
    virtual std::optional<std::string> statusMessage() const = 0;
    virtual AppBackground background() const = 0;
    virtual bool importsLibrary() const = 0;
    virtual LibraryImportStatus importStatus() const = 0;
    virtual bool isSyncing() const = 0;
    // The open page shows a library import card of its own.
    virtual bool showsImportPrompt() const = 0;
    virtual bool isExploring() const = 0;
    virtual const std::vector<LocalPlaylist>& playlists() const = 0;

    virtual void clearErrorMessage() = 0;
    virtual void setImportStatus(LibraryImportStatus status) = 0;
    virtual void syncLibrary() = 0;
    virtual void openExplore() = 0;

signals:
    void changed();
};

}  // namespace lorvane
