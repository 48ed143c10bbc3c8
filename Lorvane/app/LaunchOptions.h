// LaunchOptions: the command-line options of the lorvane executable, in one table that both the
// help text and the check of the arguments read. The arguments are read here and only here: a
// snapshot run's into its typed request.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Lorvane/snapshot/SnapshotRequest.h"

namespace lorvane {

// One option of the table: outside LaunchOptions, so that its default is known where the table
// is built inside it.
struct LaunchOption {
    std::string_view name;
    // The value's placeholder in the help, empty for a flag.
    std::string_view value;
    std::string_view help;
    // The value is given only after "=", so the help shows that form.
    bool joined = false;
};

struct LaunchOptions {
    using Option = LaunchOption;

    static constexpr Option table[] = {
        {"--data-root", "DIR", "keep the data container in DIR instead of $XDG_DATA_HOME"},
        {"--log", "FILE", "add every log line, with its time, to FILE (errors also reach the terminal)"},
        {"--version", "", "print the version and exit"},
        {"--help", "", "print these options and exit"},
        {"--scenes", "", "print the names --scene= takes, one a line, and exit"},
        {"--snapshot-output", "FILE.png", "draw one scene from sample data into FILE.png and exit", true},
        {"--scene", "NAME", "the scene of a snapshot (default home)", true},
        {"--snapshot-width", "POINTS", "the snapshot's width (default 1380)", true},
        {"--snapshot-height", "POINTS", "the snapshot's height (480 to 3000)", true},
        {"--snapshot-locale", "ID", "the snapshot's locale (default en_US)", true},
        {"--background", "NAME", "the snapshot's background: none, aurora, ocean or jade", true},
        {"--store-assets", "", "draw the snapshot at 2880x1800 pixels"},
        {"--listening-history-on", "", "the snapshot with the listening history on"},
        {"--snapshot-hide-sidebar", "", "the snapshot without the sidebar"},
        {"--loading-preview", "", "the snapshot while its page loads"},
        {"--snapshot-large-text", "", "the snapshot with large text"},
        {"--snapshot-bottom", "", "the snapshot scrolled to its end"},
        {"--snapshot-icon", "FILE", "the icon drawn in a snapshot", true},
        {"--preview-window", "", "keep the discovery scene's window open after drawing it"},
    };

    bool help = false;
    bool version = false;
    bool scenes = false;
    // The value of "--data-root", which may be given once.
    std::optional<std::string> dataRoot;
    // The value of "--log".
    std::optional<std::string> logFile;
    // A snapshot run's request, when "--snapshot-output=" is given and every value is usable.
    std::optional<SnapshotRequest> snapshot;
    // What is wrong with the arguments, the first fault found: an argument that is not an option
    // of the table as written, a value given twice, a value its option does not take (naming the
    // ones it does), or a snapshot's option without "--snapshot-output=". A value it names is
    // cut to its first `shownLength` characters.
    std::optional<std::string> error;

    // Reads the arguments after the program's name; a value is given as "--name VALUE" or
    // "--name=VALUE" ("--name=VALUE" only where the option is joined). Nothing is read from disk
    // but the image of "--snapshot-icon=".
    static LaunchOptions parse(std::span<const std::string> arguments);
    // A value as a message shows it: cut after `shownLength` characters (a whole one: never
    // inside a UTF-8 sequence), with "…" for the rest; an empty one as "".
    static constexpr std::size_t shownLength = 60;
    static std::string shown(std::string_view value);
    // The usage line and one line per option.
    static std::string helpText();
};

}  // namespace lorvane
