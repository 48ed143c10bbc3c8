// The main window's content once the model exists: the session window over the application model,
// its menus, and the registry of focused commands they share.
#pragma once

#include <QObject>

#include "Lorvane/app/AppContentPane.h"
#include "Lorvane/app/AppModel.h"
#include "Lorvane/app/AppMusicDropModels.h"
#include "Lorvane/app/AppPlaylistSheets.h"
#include "Lorvane/app/AppSidebarModels.h"
#include "Lorvane/app/AppWindowModel.h"
#include "Lorvane/app/MainWindow.h"
#include "Lorvane/screens/DiscoveryParts.h"
#include "Lorvane/tracks/ModelTrackRows.h"
#include "Lorvane/tracks/PipelineArtworkLoader.h"
#include "Lorvane/tracks/PlaybackNowPlaying.h"
#include "Lorvane/views/FocusInView.h"
#include "Lorvane/views/FocusedValues.h"
#include "Lorvane/views/TurnQueue.h"
#include "Lorvane/window/SessionWindow.h"
#include "Lorvane/window/WindowMenus.h"
#include "TamselUI/TamselBrand.h"
#include "TamselUI/UpdateCard.h"

#include <QPointer>

#include <memory>

namespace lorvane {

class AppWindow final {
public:
    // Fills the main window; `openSettings` opens the preferences window (true: the Apple Music
    // pane), empty while there is none. With `updates`, an offered update shows as the kit's
    // update card above the session window. With `turns`, the window's frame is built at once and
    // its heavier parts (the sidebar, the page, the update card and the menus) in steps after it;
    // without, all at once.
    AppWindow(MainWindow& window, AppModel& model, std::function<void(bool musicPane)> openSettings = {},
              tamsel::UpdateNotifier* updates = nullptr, TurnQueue* turns = nullptr);

    // The application's brand on the update card.
    static tamsel::TamselBrand brand();
    ~AppWindow();

    SessionWindow& session() { return *session_; }
    AppPlaylistSheets& playlistSheets() { return playlistSheets_; }
    // The host of the update card; null without updates, and until its step has run.
    tamsel::UpdateNotifierView* updateView() const { return updateView_; }
    // Once its step has run.
    WindowMenus& menus() { return *menus_; }
    FocusedValues& focusedValues() { return focusedValues_; }

private:
    void addUpdateCard(tamsel::UpdateNotifier* updates);
    void buildMenus(MainWindow& window, AppModel& model, const std::function<void(bool)>& settings);

    FocusedValues focusedValues_;
    AppWindowModel windowModel_;
    // The now-playing bar's models; they outlive the session window that shows it.
    PlaybackNowPlaying nowPlaying_;
    ModelTrackRows songRows_;
    PipelineArtworkLoader artwork_;
    AppSidebarModels sidebarModels_;
    AppContentPane contentPane_;
    // What drops on a local playlist's page change.
    AppMusicDropModels drops_;
    AppPlaylistSheets playlistSheets_;
    // What the home page's discovery block and its sheets are given.
    DiscoveryParts discovery_;
    // Owned by the main window as its content; deleted with this composition, before the model.
    QPointer<QWidget> content_;
    QPointer<SessionWindow> session_;
    // Owned by the main window; it stops following the focus before the session goes.
    QPointer<FocusInView> focusInView_;
    tamsel::UpdateNotifierView* updateView_ = nullptr;
    std::unique_ptr<WindowMenus> menus_;
    // The steps of a window given no turns, each run as it is added.
    TurnQueue atOnce_{TurnQueue::Pace::atOnce};
};

}  // namespace lorvane
