// The menus and their actions.
#include "Lorvane/window/WindowMenus.h"

#include "Lorvane/views/SessionBackground.h"
#include "Lorvane/window/SpaceKeyRule.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>

namespace lorvane {

WindowMenus::WindowMenus(QMenuBar& menuBar, QWidget& scope, FocusedValues& focusedValues, Actions actions,
                         QObject* parent)
    : QObject(parent), scope_(&scope), focusedValues_(focusedValues), handlers_(std::move(actions)),
      spaceRule_(new SpaceKeyRule(this)) {
    // The bar and its menus are part of the window's own dark design, whatever the desktop's
    // scheme: they take the window's backdrop and text rather than the lighter grey of a stock
    // dark palette. A menu is a window of its own, which a palette never reaches from its parent.
    QPalette palette = menuBar.palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base}) {
        palette.setColor(role, QColor(SessionBackground::base));
    }
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        palette.setColor(role, QColor(0xF4F4F5));
        // An unavailable command reads as dimmed, not as one that can be chosen.
        palette.setColor(QPalette::Disabled, role, QColor(0x8E8E93));
    }
    menuBar.setPalette(palette);
    menuBar.setAutoFillBackground(true);
    std::map<QString, QMenu*> menus;
    for (const QString& title : WindowCommands::menus()) {
        QMenu* menu = menuBar.addMenu(title);
        menu->setPalette(palette);
        menus[title] = menu;
    }
    for (const WindowCommand& command : WindowCommands::table()) {
        QAction* action = menus[command.menu]->addAction(command.title);
        action->setShortcut(command.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        if (command.id == WindowCommand::Id::quit) action->setMenuRole(QAction::QuitRole);
        if (command.id == WindowCommand::Id::settings) action->setMenuRole(QAction::PreferencesRole);
        connect(action, &QAction::triggered, this, [this, id = command.id] { perform(id); });
        actions_[command.id] = action;
    }
    connect(&focusedValues_, &FocusedValues::changed, this, &WindowMenus::refresh);
    refresh();
}

WindowMenus::~WindowMenus() = default;

const QWidget* WindowMenus::from() const {
    if (QWidget* focus = QApplication::focusWidget()) return focus;
    if (scope_ != nullptr && QApplication::activeWindow() == scope_->window()) return scope_;
    return nullptr;
}

WindowCommands::Offers WindowMenus::offers() const {
    const QWidget* start = from();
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
            if (handlers_.quit) {
                handlers_.quit();
            } else {
                QCoreApplication::quit();
            }
            break;
        case Id::settings: handlers_.openSettings(); break;
        case Id::playPause: handlers_.togglePlayPause(); break;
        case Id::nextTrack: handlers_.nextTrack(); break;
        case Id::previousTrack: handlers_.previousTrack(); break;
    }
}

}  // namespace lorvane
