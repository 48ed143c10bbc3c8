// The menu table: Command becomes Ctrl, Option becomes Alt; each menu has the Alt mnemonic Linux
// users expect (Alt+F File, Alt+E Edit, Alt+P Playback).
#include "Lorvane/window/WindowCommands.h"

#include "Lorvane/views/Localized.h"

namespace lorvane {

// Builds the command table once, on the first call, and derives the menu titles and the enabled
// state of items from it. Row order is therefore menu order, and the titles keep the text tr gave
// at that first call.
const std::vector<WindowCommand>& WindowCommands::table() {
    using Id = WindowCommand::Id;
    static const std::vector<WindowCommand> commands{
        {Id::renamePlaylist, tr("&File"), tr("Rename playlist"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R)},
        {Id::quit, tr("&File"), tr("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {Id::settings, tr("&Edit"), tr("Settings…"), QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {Id::search, tr("&Edit"), tr("Search"), QKeySequence(Qt::CTRL | Qt::Key_F)},
        {Id::playPause, tr("&Playback"), tr("Play or pause"), QKeySequence(Qt::Key_Space)},
        {Id::nextTrack, tr("&Playback"), tr("Next track"), QKeySequence(Qt::CTRL | Qt::Key_Right)},
        {Id::previousTrack, tr("&Playback"), tr("Previous track"), QKeySequence(Qt::CTRL | Qt::Key_Left)},
    };
    return commands;
}

// A title is added where it first appears, so the seven rows give File, Edit and Playback. Rows of
// one menu must spell its title alike, mnemonic included, or they would split into two menus.
QStringList WindowCommands::menus() {
    QStringList titles;
    for (const WindowCommand& command : table()) {
        if (!titles.contains(command.menu)) titles.append(command.menu);
    }
    return titles;
}

// Only rename and search depend on the focused window; an id without a case of its own counts as
// enabled.
bool WindowCommands::isEnabled(WindowCommand::Id id, const Offers& offers) {
    switch (id) {
        case WindowCommand::Id::renamePlaylist:
            return offers.renameAction;
        case WindowCommand::Id::search:
            return offers.searchAction;
        default:
            return true;
    }
}

}  // namespace lorvane
