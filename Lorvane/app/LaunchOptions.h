// LaunchOptions: the command-line options of the lorvane executable, in one table that both the
// help text and the check of the arguments read.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lorvane {

struct LaunchOptions {
    struct Option {
        std::string_view name;
        // The value's placeholder in the help, empty for a flag.
        std::string_view value;
        std::string_view help;
    };

    static constexpr Option table[] = {
        {"--data-root", "DIR", "keep the data container in DIR instead of $XDG_DATA_HOME"},
        {"--version", "", "print the version and exit"},
        {"--help", "", "print these options and exit"},
    };

    bool help = false;
    bool version = false;
    // What is wrong with the first argument that is not an option of the table as written.
    std::optional<std::string> error;

    // Reads the arguments after the program's name; a value is given as "--name VALUE" or
    // "--name=VALUE".
    static LaunchOptions parse(std::span<const std::string> arguments);
    // The usage line and one line per option.
    static std::string helpText();
};

}  // namespace lorvane
