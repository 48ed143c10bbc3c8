// The menus and their actions.
#include "Lorvane/window/WindowMenus.h"

#include "Lorvane/views/SessionMenuPalette.h"
#include "Lorvane/window/SpaceKeyRule.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

namespace lorvane {

// Builds the menu bar from the command table and sends each triggered action through perform.
// Rename and search go to the focused values, starting at the widget from() picks, while the other
// commands call the handlers given at construction. Whenever the focused values change, refresh
// sets the enabled state of the actions again. The Space rule is a child object, so it lasts as
// long as the menus do.
WindowMenus::WindowMenus(QMenuBar& menuBar, QWidget& scope, FocusedValues& focusedValues, Actions actions,
                         QObject* parent)
    : QObject(parent), scope_(&scope), focusedValues_(focusedValues), handlers_(std::move(actions)),
      spaceRule_(new SpaceKeyRule(this)) {
    // The bar is part of the window's own dark design; the menus it opens take the same colours
    // from the composition root, which gives them to every menu.
    menuBar.setPalette(SessionMenuPalette::over(menuBar.palette()));
    menuBar.setAutoFillBackground(true);
    std::map<QString, QMenu*> menus;
    // The menus must exist before the rows are read, since the lookup below would otherwise insert
    // a null pointer for an unknown title.
    for (const QString& title : WindowCommands::menus()) menus[title] = menuBar.addMenu(title);
    for (const WindowCommand& command : WindowCommands::table()) {
        QAction* action = menus[command.menu]->addAction(command.title);
        action->setShortcut(command.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        if (command.id == WindowCommand::Id::quit) {
            action->setMenuRole(QAction::QuitRole);
            // Quitting is the program's, not the window's: Ctrl+Q works from Settings and sheets too.
            action->setShortcutContext(Qt::ApplicationShortcut);
        }
        if (command.id == WindowCommand::Id::settings) action->setMenuRole(QAction::PreferencesRole);
        connect(action, &QAction::triggered, this, [this, id = command.id] { perform(id); });
        // The menu owns the action; this map only points to it, for refresh and action().
        actions_[command.id] = action;
    }
    connect(&focusedValues_, &FocusedValues::changed, this, &WindowMenus::refresh);
    // The signal reports later changes only, so the starting state is set here.
    refresh();
}

WindowMenus::~WindowMenus() = default;

// The focused widget wins, whichever of the application's windows it is in. The scope stands in
// only while its own window is active, and a null result means no widget to ask.
const QWidget* WindowMenus::from() const {
    if (QWidget* focus = QApplication::focusWidget()) return focus;
    if (scope_ != nullptr && QApplication::activeWindow() == scope_->window()) return scope_;
    return nullptr;
}

WindowCommands::Offers WindowMenus::offers() const {
    const QWidget* start = from();
    // With no starting widget both offers are false, which disables rename and search.
    if (start == nullptr) return {};
    return {.renameAction = focusedValues_.canPerform(QString::fromLatin1(WindowCommands::renameCurrentPlaylist), start),
            .searchAction = focusedValues_.canPerform(QString::fromLatin1(WindowCommands::catalogSearchFocus), start)};
}

void WindowMenus::refresh() {
    const WindowCommands::Offers now = offers();
    for (const auto& [id, action] : actions_) action->setEnabled(WindowCommands::isEnabled(id, now));
}

void WindowMenus::perform(WindowCommand::Id id) {
    using Id = WindowCommand::Id;
    switch (id) {
        case Id::renamePlaylist:
            // The start is looked up again at trigger time, as the focus may have moved since the
            // last refresh; without one the command does nothing.
            if (const QWidget* start = from()) {
                focusedValues_.perform(QString::fromLatin1(WindowCommands::renameCurrentPlaylist), start);
            }
            break;
        case Id::search:
            if (const QWidget* start = from()) {
                focusedValues_.perform(QString::fromLatin1(WindowCommands::catalogSearchFocus), start);
            }
            break;
        case Id::quit:
            // The quit handler is empty by default, and the application's own quit then runs.
            if (handlers_.quit) {
                handlers_.quit();
            } else {
                QCoreApplication::quit();
            }
            break;
        // These handlers default to functions that do nothing, so they are called unchecked; a
        // caller must not replace one with an empty function.
        case Id::settings: handlers_.openSettings(); break;
        case Id::playPause: handlers_.togglePlayPause(); break;
        case Id::nextTrack: handlers_.nextTrack(); break;
        case Id::previousTrack: handlers_.previousTrack(); break;
    }
}

}  // namespace lorvane
