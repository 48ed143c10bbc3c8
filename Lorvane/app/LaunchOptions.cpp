// Reading the launch arguments against the option table, and the help made from it.
#include "Lorvane/app/LaunchOptions.h"

#include <QImageReader>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

#include "Lorvane/snapshot/SnapshotRequest.h"
#include "Lorvane/snapshot/SnapshotScenes.h"
#include "Lorvane/snapshot/SnapshotWindow.h"
#include "LorvaneCore/foundation/RawValue.h"
#include "LorvaneCore/model/AppBackground.h"

namespace lorvane {

namespace {

const LaunchOptions::Option* find(std::string_view name) {
    const auto* found = std::ranges::find(LaunchOptions::table, name, &LaunchOptions::Option::name);
    return found == std::ranges::end(LaunchOptions::table) ? nullptr : found;
}

std::string joinedForm(const LaunchOptions::Option& option) {
    return std::string(option.name) + "=" + std::string(option.value);
}

// The program's own options; every other one belongs to a snapshot run.
bool isOwn(std::string_view name) {
    return name == "--data-root" || name == "--log" || name == "--help" || name == "--version";
}

std::optional<double> number(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// What is wrong with a snapshot run's values, each checked against what it accepts; none when a
// renderer can draw what they ask for.
std::optional<std::string> snapshotProblem(const std::map<std::string, std::string, std::less<>>& values,
                                           const std::set<std::string, std::less<>>& given) {
    const auto value = [&values](std::string_view name) -> std::optional<std::string> {
        const auto found = values.find(name);
        return found == values.end() ? std::nullopt : std::optional(found->second);
    };
    const std::optional<std::string> output = value("--snapshot-output");
    if (!output) {
        for (const std::string& name : given) {
            if (!isOwn(name)) return name + " belongs to a snapshot run: give --snapshot-output=FILE.png too";
        }
        return std::nullopt;
    }
    if (output->empty()) return std::string("--snapshot-output= needs a file: --snapshot-output=FILE.png");
    const std::string scene = value("--scene").value_or(SnapshotRequest::defaultScene);
    if (!SnapshotScenes::isScene(scene)) {
        return "--scene=" + scene + " is not a scene; the scenes are " + SnapshotScenes::list();
    }
    if (const auto width = value("--snapshot-width")) {
        const auto points = number(*width);
        if (!points || *points <= 0 || *points > SnapshotRequest::widestWidth) {
            return "--snapshot-width=" + *width + " is not a width: give a number of points above 0 and up to 10000";
        }
    }
    if (const auto height = value("--snapshot-height")) {
        const auto points = number(*height);
        if (!points || *points < SnapshotWindow::minimumHeight || *points > SnapshotWindow::maximumHeight) {
            return "--snapshot-height=" + *height + " is not a height: give a number of points from 480 to 3000";
        }
    }
    if (const auto locale = value("--snapshot-locale")) {
        if (QLocale(QString::fromStdString(*locale)).language() == QLocale::C) {
            return "--snapshot-locale=" + *locale + " is not a locale: give one such as en_US, pt_BR or de_DE";
        }
    }
    if (const auto background = value("--background")) {
        if (!fromRawValue<AppBackground>(*background)) {
            return "--background=" + *background + " is not a background: give none, aurora, ocean or jade";
        }
    }
    if (const auto icon = value("--snapshot-icon")) {
        if (!QImageReader(QString::fromStdString(*icon)).canRead()) {
            return "--snapshot-icon=" + *icon + " is not an image file that can be read";
        }
    }
    if (given.contains("--preview-window") && !scene.starts_with("discoveries")) {
        return "--preview-window keeps a discoveries scene's window open, not --scene=" + scene +
               "'s: give one of the scenes beginning \"discoveries\"";
    }
    return std::nullopt;
}

}  // namespace

LaunchOptions LaunchOptions::parse(std::span<const std::string> arguments) {
    LaunchOptions options;
    std::map<std::string, std::string, std::less<>> values;
    std::set<std::string, std::less<>> given;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const Option* option = argument.starts_with("--") ? find(name) : nullptr;
        if (!option) {
            options.error = "unknown option " + argument;
            return options;
        }
        given.insert(name);
        if (option->value.empty()) {
            if (equals != std::string::npos) {
                options.error = name + " takes no value";
                return options;
            }
            continue;
        }
        if (equals == std::string::npos && option->joined) {
            options.error = argument + " takes its value after \"=\": " + joinedForm(*option);
            return options;
        }
        if (equals == std::string::npos && ++i >= arguments.size()) {
            options.error = argument + " needs a value " + std::string(option->value);
            return options;
        }
        // One value each: a second one would be ignored, or would override the first, unseen.
        if (values.contains(name)) {
            options.error = name + " is given more than once";
            return options;
        }
        values[name] = equals == std::string::npos ? arguments[i] : argument.substr(equals + 1);
    }
    options.help = given.contains("--help");
    options.version = given.contains("--version");
    if (const auto root = values.find("--data-root"); root != values.end()) {
        if (root->second.empty()) {
            options.error = "--data-root needs a folder";
            return options;
        }
        options.dataRoot = root->second;
    }
    if (const auto log = values.find("--log"); log != values.end()) {
        if (log->second.empty()) {
            options.error = "--log needs a file";
            return options;
        }
        options.logFile = log->second;
    }
    options.error = snapshotProblem(values, given);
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
