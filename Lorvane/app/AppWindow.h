// The main window's content once the model exists: the session window over the application model,
// its menus, and the registry of focused commands they share.
#pragma once

#include <QObject>

#include "Lorvane/app/AppContentPane.h"
#include "Lorvane/app/AppModel.h"
#include "Lorvane/app/AppWindowModel.h"
#include "Lorvane/app/MainWindow.h"
#include "Lorvane/tracks/ModelTrackRows.h"
#include "Lorvane/tracks/PipelineArtworkLoader.h"
#include "Lorvane/tracks/PlaybackNowPlaying.h"
#include "Lorvane/views/FocusedValues.h"
#include "Lorvane/window/SessionWindow.h"
#include "Lorvane/window/WindowMenus.h"

#include <QPointer>

#include <memory>

namespace lorvane {

class AppWindow final {
public:
    // Fills the main window; `openSettings` opens the preferences window (true: the Apple Music
    // pane), empty while there is none.
    AppWindow(MainWindow& window, AppModel& model, std::function<void(bool musicPane)> openSettings = {});
    ~AppWindow();

    SessionWindow& session() { return *session_; }
    WindowMenus& menus() { return *menus_; }
    FocusedValues& focusedValues() { return focusedValues_; }

private:
    FocusedValues focusedValues_;
    AppWindowModel windowModel_;
    // The now-playing bar's models; they outlive the session window that shows it.
    PlaybackNowPlaying nowPlaying_;
    ModelTrackRows songRows_;
    PipelineArtworkLoader artwork_;
    AppContentPane contentPane_;
    // Owned by the main window as its content; deleted with this composition, before the model.
    QPointer<SessionWindow> session_;
    std::unique_ptr<WindowMenus> menus_;
};

}  // namespace lorvane
