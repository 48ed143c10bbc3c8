// Reading the launch arguments against the option table, and the help made from it.
#include "Lorvane/app/LaunchOptions.h"

#include <algorithm>

#include "Lorvane/snapshot/SnapshotFlags.h"

namespace lorvane {

namespace {

const LaunchOptions::Option* find(std::string_view name) {
    const auto* found = std::ranges::find(LaunchOptions::table, name, &LaunchOptions::Option::name);
    return found == std::ranges::end(LaunchOptions::table) ? nullptr : found;
}

// A snapshot run counts a switch only when an argument equals it: one that merely begins with a
// switch's name ("--store-assets=1") is left to the renderer, which ignores it.
bool extendsASwitch(std::string_view argument) {
    return std::ranges::any_of(LaunchOptions::table, [argument](const LaunchOptions::Option& option) {
        return option.value.empty() && argument.starts_with(option.name) && argument != option.name;
    });
}

std::string joinedForm(const LaunchOptions::Option& option) {
    return std::string(option.name) + "=" + std::string(option.value);
}

}  // namespace

LaunchOptions LaunchOptions::parse(std::span<const std::string> arguments) {
    LaunchOptions options;
    const bool snapshot = std::ranges::any_of(
        arguments, [](const std::string& argument) { return argument.starts_with(SnapshotFlags::snapshotPrefix); });
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (snapshot && extendsASwitch(argument)) continue;
        const std::size_t equals = argument.find('=');
        const std::string_view name = std::string_view(argument).substr(0, equals);
        const Option* option = argument.starts_with("--") ? find(name) : nullptr;
        if (!option) {
            options.error = "unknown option " + argument;
            return options;
        }
        if (!option->value.empty()) {
            if (equals == std::string::npos && option->joined) {
                options.error = argument + " takes its value after \"=\": " + joinedForm(*option);
                return options;
            }
            if (equals == std::string::npos && ++i >= arguments.size()) {
                options.error = argument + " needs a value " + std::string(option->value);
                return options;
            }
        } else if (equals != std::string::npos) {
            options.error = std::string(name) + " takes no value";
            return options;
        }
        if (name == "--data-root") {
            if (options.dataRoot) {
                options.error = "--data-root is given more than once";
                return options;
            }
            options.dataRoot = equals == std::string::npos ? arguments[i] : argument.substr(equals + 1);
            if (options.dataRoot->empty()) {
                options.error = "--data-root needs a folder";
                return options;
            }
        }
        if (name == "--log") options.logFile = equals == std::string::npos ? arguments[i] : argument.substr(equals + 1);
        if (name == "--help") options.help = true;
        if (name == "--version") options.version = true;
    }
    return options;
}

std::string LaunchOptions::helpText() {
    std::string text = "Usage: lorvane [options]\n\nOptions:\n";
    std::vector<std::string> heads;
    std::size_t width = 0;
    for (const Option& option : table) {
        std::string head(option.name);
        if (option.joined) {
            head = joinedForm(option);
        } else if (!option.value.empty()) {
            head += " " + std::string(option.value);
        }
        width = std::max(width, head.size());
        heads.push_back(std::move(head));
    }
    for (std::size_t i = 0; i < heads.size(); ++i) {
        text += "  " + heads[i] + std::string(width - heads[i].size() + 2, ' ') + std::string(table[i].help) + "\n";
    }
    return text;
}

}  // namespace lorvane
