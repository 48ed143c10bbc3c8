// The composition of the main window: what each slot and command is given.
#include "Lorvane/app/AppWindow.h"

#include "Lorvane/app/AppDiscoveryParts.h"

#include "Lorvane/screens/BrowseContent.h"
#include "Lorvane/screens/ImportBar.h"
#include "Lorvane/sidebar/SessionSidebar.h"
#include "Lorvane/tracks/NowPlayingBar.h"
#include "Lorvane/views/FocusInView.h"
#include "Lorvane/views/KeyKeeper.h"
#include "Lorvane/views/MenuKeys.h"
#include "Lorvane/views/SessionMenuPalette.h"
#include "LorvaneAsync/Spawn.h"
#include "TamselUI/BrandFocusRing.h"
#include "TamselUI/Environment.h"
#include "TamselUI/PaintCache.h"

#include <QApplication>
#include <QVBoxLayout>

namespace lorvane {

// Composes the main window from the application model. Adapters over the model are built first,
// then a session window whose slots are filled by factories using those adapters, then the column
// that holds it. Handlers for focus, keys and menus are put on the whole window, and a last step
// adds the update card and the menus, either through the caller's turn queue or through the
// window's own. Commands that take time are started as tasks on the model's executor. Teardown
// removes the widgets while the adapters they use still exist.
tamsel::TamselBrand AppWindow::brand() {
    return tamsel::TamselBrand{QStringLiteral("Lorvane"), QColor(244, 119, 53), tamsel::TamselBrand::Connection::online,
                               std::nullopt, std::nullopt};
}

// The adapters are members, so they are complete before the body makes the session window that
// uses them. They work on the model's own objects, so the model must outlive this window. For the
// song rows canPlay is a function, asked again when needed, while sampleMode is a plain value read
// once: a later change of sample mode does not reach them through this argument.
AppWindow::AppWindow(MainWindow& window, AppModel& model, std::function<void(bool musicPane)> openSettings,
                     tamsel::UpdateNotifier* updates, TurnQueue* turns)
    : windowModel_(AppWindowModel::Parts{.state = model.state(),
                                         .userData = model.userData(),
                                         .library = model.library(),
                                         .navigation = model.navigation(),
                                         .explore = model.explore(),
                                         .executor = model.executor()}),
      nowPlaying_(PlaybackNowPlaying::Parts{
          .playback = model.playback(),
          .executor = model.executor(),
          .playPageFromStart = [&model] { return model.navigation().pagePlayback().playFromStart(); },
          .openAlbum =
              [&model](const Track& track) {
                  // Opening the album from the now playing bar is a search for the track's credit
                  // among albums, run as a task; the song rows below use the same call with
                  // artists.
                  async::spawn(model.executor(), model.search().resolveCredit(track, BrowseCategory::albums));
              }}),
      songRows_(ModelTrackRows::Parts{
          .taste = model.taste(),
          .userData = model.userData(),
          .playback = model.playback(),
          .selection = model.navigation().selection(),
          .pagePlayback = model.navigation().pagePlayback(),
          .collections = model.collections(),
          .executor = model.executor(),
          .clock = model.wallClock(),
          .canPlay = [&model] { return model.access().canPlay(); },
          .openCredit =
              [&model](const Track& track) {
                  async::spawn(model.executor(), model.search().resolveCredit(track, BrowseCategory::artists));
              },
          .library = &model.library(),
          .attribution = &model.attribution(),
          .catalog = &model.catalog(),
          .sampleMode = model.access().isSampleMode(),
          .artworkTrust = model.artworkTrust(),
          .dragLog = Log("DragDrop", model.logSink())}),
      artwork_(model.artwork(), model.artworkBroker(), model.executor()),
      sidebarModels_(AppSidebarModels::Parts{.userData = model.userData(),
                                             .navigation = model.navigation(),
                                             .playback = model.playback(),
                                             .continuation = model.continuation(),
                                             .collections = model.collections(),
                                             .settings = model.settings(),
                                             .state = model.state(),
                                             .executor = model.executor(),
                                             .clock = model.wallClock(),
                                             .artworkTrust = model.artworkTrust(),
                                             .dragLog = Log("DragDrop", model.logSink())}),
      contentPane_(model, openSettings ? openSettings : std::function<void(bool)>([](bool) {})),
      drops_(model.playback(), model.userData(), model.collections(), model.artworkTrust(),
             Log("DragDrop", model.logSink())),
      playlistSheets_(model.collections(), [this] {
          // This callback is handed over before session_ is set, and the sheets call it on both
          // opening and closing, so the pointer is checked first. The refresh lets the session
          // window take up that a sheet is up or gone.
          if (session_) session_->refresh();
      }),
      discovery_(appDiscoveryParts(model)) {
    // The rows ask canPlay through a function, which cannot announce a new answer by itself.
    // Forwarding the access signal as the rows' own change tells their views to ask again.
    QObject::connect(&model.access(), &AccessState::canPlayChanged, &songRows_, &TrackRowModels::changed);
    std::function<void(bool)> settings = openSettings;
    // Calling an empty std::function throws, so a missing opener becomes one that does nothing.
    // The settings slot and the menu command below can then call it without a check.
    if (!settings) settings = [](bool) {};
    // The slots are factories: each gets the parent to build under and returns its widget. They
    // capture this window's adapters and the model by reference, so both must stay alive for as
    // long as the session window can call them. That is why the destructor deletes the content
    // itself, before the members go.
    session_ = new SessionWindow(SessionWindow::Parts{.navigation = model.navigation(),
                                                      .search = model.search(),
                                                      .model = windowModel_,
                                                      .focusedValues = focusedValues_,
                                                      .executor = model.executor(),
                                                      .clock = model.clock(),
                                                      .nowPlayingBar = [this](QWidget* parent) -> QWidget* {
                                                          return new NowPlayingBar(
                                                              NowPlayingBar::Parts{.playback = nowPlaying_,
                                                                                   .songs = songRows_,
                                                                                   .artwork = &artwork_},
                                                              parent);
                                                      },
                                                      .sidebar = [this, &model](QWidget* parent) -> QWidget* {
                                                          // The sidebar gets two logs on the same sink, one
                                                          // for dropped music and one for dragged playlists,
                                                          // so the two kinds of drag can be told apart by
                                                          // category.
                                                          auto* sidebar = new SessionSidebar(
                                                              SessionSidebar::Parts{
                                                                  .models = sidebarModels_,
                                                                  .rows = songRows_,
                                                                  .artwork = &artwork_,
                                                                  .dragLog = Log("DragDrop", model.logSink()),
                                                                  .playlistLog = Log("PlaylistDragDrop", model.logSink())},
                                                              parent);
                                                          // The sidebar is also the connection's context, so
                                                          // the handler ends with it. Its window is asked for
                                                          // at the request and not when the sidebar is made:
                                                          // the session window has no parent yet at that
                                                          // point, and an earlier answer would not be the main
                                                          // window the sheet should open over.
                                                          QObject::connect(sidebar, &SessionSidebar::newPlaylistRequested,
                                                                           sidebar, [this, sidebar] {
                                                                               playlistSheets_.create(sidebar->window());
                                                                           });
                                                          QObject::connect(
                                                              sidebar, &SessionSidebar::renameRequested, sidebar,
                                                              [this, sidebar](const LocalPlaylist& playlist) {
                                                                  playlistSheets_.rename(playlist, sidebar->window());
                                                              });
                                                          return sidebar;
                                                      },
                                                      .page = [this, &model](QWidget* parent) -> QWidget* {
                                                          // These parts are what the song pages share. The
                                                          // rows, the artwork and the drop models are this
                                                          // window's own adapters, so the pages and the
                                                          // sidebar show the same songRows_ and a change in
                                                          // them reaches both. The drop models are separate
                                                          // objects from the sidebar's, but both sets work on
                                                          // the same Playback and Collections.
                                                          const SongPageParts page{.navigation = model.navigation(),
                                                                                   .userData = model.userData(),
                                                                                   .collections = model.collections(),
                                                                                   .access = model.access(),
                                                                                   .player = model.player(),
                                                                                   .songs = songRows_,
                                                                                   .executor = model.executor(),
                                                                                   .clock = model.clock(),
                                                                                   .artwork = &artwork_,
                                                                                   .drops = &drops_,
                                                                                   .state = &model.state()};
                                                          // contentPane_ serves twice here, as the receiver of
                                                          // the page's actions and as the source of its cards,
                                                          // so it has to outlive the page.
                                                          return new BrowseContent(
                                                              BrowseContent::Parts{.page = page,
                                                                                   .search = model.search(),
                                                                                   .library = model.library(),
                                                                                   .explore = model.explore(),
                                                                                   .actions = contentPane_,
                                                                                   .discovery = &discovery_,
                                                                                   .cards = &contentPane_.cards()},
                                                              parent);
                                                      },
                                                      .importBar = [&model](QWidget* parent) -> QWidget* {
                                                          return new ImportBar(ImportBar::Parts{.library = model.library(),
                                                                                                .navigation = model.navigation(),
                                                                                                .userData = model.userData(),
                                                                                                .executor = model.executor()},
                                                                               parent);
                                                      },
                                                      .openSettings = settings,
                                                      .renamePlaylist =
                                                          [this](const LocalPlaylist& playlist) {
                                                              // session_ is read when the command runs, through
                                                              // the captured window. It is still unset while this
                                                              // lambda is being made, because the assignment waits
                                                              // for the constructor to return, so copying the
                                                              // pointer here would keep a null one.
                                                              playlistSheets_.rename(playlist, session_->window());
                                                          },
                                                      .turns = turns});
    // Connected only now because the session window must exist to receive it. A search asked for
    // in the content pane ends as focus in the session window's search field.
    QObject::connect(&contentPane_, &AppContentPane::searchRequested, session_.data(), &SessionWindow::focusSearch);
    content_ = new QWidget;
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // With a stretch of 1 the session window takes the spare height. The update card is inserted
    // later with the default stretch of 0, so it does not share in that height.
    column->addWidget(session_, 1);
    window.setContent(content_);
    // The whole window is dark whatever the desktop's scheme, its menu bar included. A menu is a
    // window of its own, which no palette reaches from the widget that opens it: every menu takes
    // the menu colours from the application.
    tamsel::EnvironmentHost::change(&window, [](tamsel::Environment& values) {
        values.colorScheme = tamsel::ColorScheme::dark;
    });
    // The class name limits this palette to QMenu and its subclasses. It starts from the
    // application's current palette, and it holds for the whole process, not just for menus opened
    // from this window.
    QApplication::setPalette(SessionMenuPalette::over(QApplication::palette()), "QMenu");
    // In every window, sheets and alerts too: a keyboard user sees which control holds the focus,
    // from the first key pressed in the window.
    new tamsel::WindowFocusRings(&window);
    // In every window, Settings' too: what the focus reaches is scrolled into view.
    focusInView_ = new FocusInView(&window);
    // In every window: keys whose control hides or is rebuilt stay in its page or sheet.
    new KeyKeeper(&window);
    // In every window: Shift+F10 opens the menu of what holds the keys, as the menu key does.
    new MenuKeys(&window);
    // Every symbol the window draws is read and parsed once per tint, not on each paint. The cache
    // goes on the top-level widget, which is the main window itself unless a frame embeds it.
    tamsel::PaintCache::install(window.window(), std::make_shared<tamsel::PaintCache>());
    // The update card and the menus (the menu bar's first making loads the platform's menu
    // plugins) in a step after the session window's own.
    (turns ? *turns : atOnce_).add([this, &window, &model, settings, updates] {
        // The card comes first, then the menus, and both rely on content_ and session_ being made
        // already. The step may run after the constructor has returned, so settings is captured as
        // a copy, while window and model are captured by reference and must still be there when
        // the turn comes.
        addUpdateCard(updates);
        buildMenus(window, model, settings);
    });
}

// With no notifier the layout keeps the session window as its one item, and updateView_ is left
// unset.
void AppWindow::addUpdateCard(tamsel::UpdateNotifier* updates) {
    // An offered update above the session window, inset 16 points; nothing offered takes no room.
    if (!updates) return;
    // content_ is the parent, so the card is deleted together with it and needs no line of its own
    // in the destructor.
    updateView_ = new tamsel::UpdateNotifierView(brand(), updates, content_);
    updateView_->layout()->setContentsMargins(16, 16, 16, 16);
    // The cast holds because the constructor gives content_ a QVBoxLayout; another kind of layout
    // there would make it undefined. Index 0 moves the session window from place 0 to place 1,
    // below the card.
    static_cast<QVBoxLayout*>(content_->layout())->insertWidget(0, updateView_);
    // Made after the session window, the card still comes first for a screen reader, as it shows.
    updateView_->stackUnder(session_);
}

// Needs session_ to be set, as the menus are built on a reference to it. The actions keep
// references to the model's playback, navigation and executor, and a copy of the settings opener,
// since the argument itself may be gone when a command is used.
void AppWindow::buildMenus(MainWindow& window, AppModel& model, const std::function<void(bool)>& settings) {
    Playback& playback = model.playback();
    Navigation& navigation = model.navigation();
    async::Executor& executor = model.executor();
    // The settings command passes false for musicPane, so it opens the settings without asking for
    // the music pane. Next and previous go to Playback as tasks, which lets the menu action return
    // at once.
    menus_ = std::make_unique<WindowMenus>(
        *window.menuBar(), *session_, focusedValues_,
        WindowMenus::Actions{
            .openSettings = [settings] { settings(false); },
            .togglePlayPause =
                [&playback, &navigation, &executor] {
                    // The page playback is fetched when the command runs, not when the menus are
                    // built. Starting the page from the beginning is handed over as a function
                    // that has not been called, so Playback decides whether the toggle needs it.
                    const PagePlayback& page = navigation.pagePlayback();
                    std::function<async::Task<void>()> fromStart = [&page] { return page.playFromStart(); };
                    async::spawn(executor, playback.togglePlayPause(std::move(fromStart)));
                },
            .nextTrack = [&playback, &executor] { async::spawn(executor, playback.next()); },
            .previousTrack = [&playback, &executor] { async::spawn(executor, playback.previous()); },
        });
}

// The order matters here: first the handler that follows the focus, then the menus, then the
// widgets. Members are destroyed only after this body, so the adapters are still alive while the
// widgets that refer to them are deleted.
AppWindow::~AppWindow() {
    // The focus moves while the session's widgets go: nothing may follow it into them.
    delete focusInView_.data();
    // The menus go before the session they ask, the session before the registry and the model.
    menus_.reset();
    // Deletes the session window and the update card as children of content_. If the main window
    // has already deleted the content, the guarded pointer is null and this does nothing.
    delete content_.data();
}

}  // namespace lorvane
