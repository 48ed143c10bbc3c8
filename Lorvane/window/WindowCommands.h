// The main window's menus as one table: each item's menu, title, keys and command, in menu order,
// and which items the focused window enables.
#pragma once

#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <vector>

namespace lorvane {

struct WindowCommand {
    enum class Id { renamePlaylist, quit, settings, search, playPause, nextTrack, previousTrack };

    Id id;
    // With its mnemonic marked by "&".
    QString menu;
    QString title;
    QKeySequence keys;
};

struct WindowCommands {
    // The names under which the focused window offers its actions (FocusedValues commands).
    static constexpr const char* renameCurrentPlaylist = "renameCurrentPlaylist";
    static constexpr const char* catalogSearchFocus = "catalogSearchFocus";

    // What the focused window offers right now.
    struct Offers {
        bool renameAction = false;
        bool searchAction = false;
    };

    static const std::vector<WindowCommand>& table();
    // The menu titles in menu-bar order.
    static QStringList menus();
    static bool isEnabled(WindowCommand::Id id, const Offers& offers);
};

}  // namespace lorvane
