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
#include <variant>

#include "Lorvane/snapshot/SnapshotScenes.h"
#include "Lorvane/snapshot/SnapshotWindow.h"
#include "LorvaneCore/foundation/RawValue.h"
#include "LorvaneCore/model/AppBackground.h"

namespace lorvane {

namespace {

// Turns the program's arguments into one LaunchOptions value and prints help from the same table.
// parse looks up each argument, gathering every name met in one set and the values in a map; it
// then fills the program's own options and lets snapshotRequest check the rest. The first fault
// found ends the reading and is kept as a message in error, not thrown.
const LaunchOptions::Option* find(std::string_view name) {
    const auto* found = std::ranges::find(LaunchOptions::table, name, &LaunchOptions::Option::name);
    return found == std::ranges::end(LaunchOptions::table) ? nullptr : found;
}

std::string joinedForm(const LaunchOptions::Option& option) {
    return std::string(option.name) + "=" + std::string(option.value);
}

// The program's own options; every other one belongs to a snapshot run.
bool isOwn(std::string_view name) {
    // A new option that works without a snapshot must be named here as well as in the table, or
    // giving it alone is refused as a snapshot's.
    return name == "--data-root" || name == "--log" || name == "--help" || name == "--version" || name == "--scenes";
}

// The whole text as a finite number, or none.
std::optional<double> number(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end must be reached, so "12px" is refused although 12 was read. from_chars also accepts
    // "inf" and "nan"; a NaN would slip through the range checks below, where both comparisons are
    // false.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

using Values = std::map<std::string, std::string, std::less<>>;

// A snapshot run's request, each value checked against what it accepts, or what is wrong with
// them; none of either when no snapshot is asked for.
std::variant<std::monostate, SnapshotRequest, std::string> snapshotRequest(const Values& values,
                                                                          const std::set<std::string, std::less<>>& given) {
    const auto value = [&values](std::string_view name) -> std::optional<std::string> {
        const auto found = values.find(name);
        return found == values.end() ? std::nullopt : std::optional(found->second);
    };
    const auto shown = [](std::string_view name, const std::string& text) {
        return std::string(name) + "=" + LaunchOptions::shown(text);
    };
    const std::optional<std::string> output = value("--snapshot-output");
    if (!output) {
        // The set is sorted, so the message names the first in that order, not the first typed:
        // "--scene=home --background=jade" names --background.
        for (const std::string& name : given) {
            if (!isOwn(name)) return name + " belongs to a snapshot run: give --snapshot-output=FILE.png too";
        }
        return std::monostate();
    }
    if (output->empty()) return std::string("--snapshot-output= needs a file: --snapshot-output=FILE.png");
    SnapshotRequest request;
    request.output = *output;
    request.scene = value("--scene").value_or(SnapshotRequest::defaultScene);
    if (!SnapshotScenes::isScene(request.scene)) {
        return shown("--scene", request.scene) + " is not a scene; the scenes are " + SnapshotScenes::list();
    }
    if (const auto width = value("--snapshot-width")) {
        const auto points = number(*width);
        // Both limits are allowed. The message spells them out as text, so it must change along
        // with the constants.
        if (!points || *points < SnapshotRequest::narrowestWidth || *points > SnapshotRequest::widestWidth) {
            return shown("--snapshot-width", *width) + " is not a width: give a number of points from 1 to 10000";
        }
        request.width = *points;
    }
    if (const auto height = value("--snapshot-height")) {
        const auto points = number(*height);
        if (!points || *points < SnapshotWindow::minimumHeight || *points > SnapshotWindow::maximumHeight) {
            return shown("--snapshot-height", *height) + " is not a height: give a number of points from 480 to 3000";
        }
        request.height = *points;
    }
    if (const auto locale = value("--snapshot-locale")) {
        // QLocale falls back to the C locale for a name it does not know, which is the sign of a
        // bad value here; "C" itself is refused by the same test.
        if (QLocale(QString::fromStdString(*locale)).language() == QLocale::C) {
            return shown("--snapshot-locale", *locale) + " is not a locale: give one such as en_US, pt_BR or de_DE";
        }
        request.localeIdentifier = *locale;
    }
    if (const auto background = value("--background")) {
        request.background = fromRawValue<AppBackground>(*background);
        if (!request.background) {
            return shown("--background", *background) + " is not a background: give none, aurora, ocean or jade";
        }
    }
    if (const auto icon = value("--snapshot-icon")) {
        if (!QImageReader(QString::fromStdString(*icon)).canRead()) {
            return shown("--snapshot-icon", *icon) + " is not an image file that can be read";
        }
        request.iconPath = *icon;
    }
    request.previewWindow = given.contains("--preview-window");
    // The order matters: request.scene is already checked or defaulted, so the flag without
    // --scene is judged against the default scene.
    if (request.previewWindow && !request.scene.starts_with("discoveries")) {
        return "--preview-window keeps a discoveries scene's window open, not --scene=" + request.scene +
               "'s: give one of the scenes beginning \"discoveries\"";
    }
    // Flags have no entry in values; their presence in given is all there is to read.
    request.storeAssets = given.contains("--store-assets");
    request.listeningHistoryOn = given.contains("--listening-history-on");
    request.hideSidebar = given.contains("--snapshot-hide-sidebar");
    request.loadingPreview = given.contains("--loading-preview");
    request.largeText = given.contains("--snapshot-large-text");
    request.bottom = given.contains("--snapshot-bottom");
    return request;
}

}  // namespace

std::string LaunchOptions::shown(std::string_view value) {
    if (value.empty()) return "\"\"";
    std::size_t end = 0;
    std::size_t characters = 0;
    // Each pass takes one lead byte and its continuation bytes. Seventy "é" of two bytes each are
    // thus cut at byte 120, after 60 characters. Characters are code points here, so a combining
    // accent counts separately.
    while (end < value.size() && characters < shownLength) {
        ++end;
        // The bytes that continue a UTF-8 sequence belong to the character before them.
        while (end < value.size() && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) ++end;
        ++characters;
    }
    // A text of exactly shownLength characters ends here too and gets no "…".
    if (end == value.size()) return std::string(value);
    return std::string(value.substr(0, end)) + "…";
}

LaunchOptions LaunchOptions::parse(std::span<const std::string> arguments) {
    LaunchOptions options;
    Values values;
    std::set<std::string, std::less<>> given;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const std::size_t equals = argument.find('=');
        // Without "=", equals is npos and the whole argument is the name. The split is at the
        // first "=", so "--log=a=b" has the value "a=b".
        const std::string name = argument.substr(0, equals);
        const Option* option = argument.starts_with("--") ? find(name) : nullptr;
        if (!option) {
            options.error = argument.empty() ? std::string("an empty argument is not an option")
                                             : "unknown option " + shown(argument);
            return options;
        }
        // A repeated flag changes nothing in the set and is accepted; only repeated values are
        // refused below.
        given.insert(name);
        if (option->value.empty()) {
            // The test is for the "=" itself, so "--help=" is refused even though nothing follows
            // it.
            if (equals != std::string::npos) {
                options.error = name + " takes no value";
                return options;
            }
            continue;
        }
        if (equals == std::string::npos && option->joined) {
            options.error = name + " takes its value after \"=\": " + joinedForm(*option);
            return options;
        }
        // The index moves on only when there is no "=", making arguments[i] the value from here
        // on. That next argument is taken as it stands: "--log --help" logs to a file named
        // "--help" and does not ask for help.
        if (equals == std::string::npos && ++i >= arguments.size()) {
            options.error = name + " needs a value " + std::string(option->value);
            return options;
        }
        // One value each: a second one would be ignored, or would override the first, unseen.
        if (values.contains(name)) {
            options.error = name + " is given more than once";
            return options;
        }
        values[name] = equals == std::string::npos ? arguments[i] : argument.substr(equals + 1);
    }
    // These are set before the values are checked, so help can be true together with an error
    // found later. A fault in the loop above returns before this, leaving them false.
    options.help = given.contains("--help");
    options.version = given.contains("--version");
    options.scenes = given.contains("--scenes");
    if (const auto root = values.find("--data-root"); root != values.end()) {
        // An empty value gets past the loop, as in "--data-root=" or an empty next argument, so it
        // has to be refused here.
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
    // When neither branch below applies, no snapshot was asked for and options.snapshot stays
    // empty.
    auto snapshot = snapshotRequest(values, given);
    if (auto* problem = std::get_if<std::string>(&snapshot)) {
        options.error = std::move(*problem);
    } else if (auto* request = std::get_if<SnapshotRequest>(&snapshot)) {
        options.snapshot = std::move(*request);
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
        // The widest head sets the column for all, so every head must be known before the first
        // line is written.
        width = std::max(width, head.size());
        heads.push_back(std::move(head));
    }
    for (std::size_t i = 0; i < heads.size(); ++i) {
        // heads follows the table's order, so one index serves both. The widest head,
        // "--snapshot-output=FILE.png", has 26 characters; "--log FILE" has 10 and gets 18 spaces,
        // so both help texts start at the same column.
        text += "  " + heads[i] + std::string(width - heads[i].size() + 2, ' ') + std::string(table[i].help) + "\n";
    }
    return text;
}

}  // namespace lorvane
