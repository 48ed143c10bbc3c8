// Reading the snapshot flags from the launch arguments.
#include "Lorvane/snapshot/SnapshotFlags.h"

#include <algorithm>

#include "LorvaneCore/foundation/RawValue.h"

namespace lorvane {

namespace {

// The program path is never a flag.
auto flagArguments(const std::vector<std::string>& arguments) {
    // The min keeps an empty list in range: the offset is then 0 and the copy is empty. With a
    // program path and two flags, the offset is 1 and the two flags remain.
    return std::vector<std::string>(arguments.begin() + std::min<std::size_t>(1, arguments.size()), arguments.end());
}

}  // namespace

bool SnapshotFlags::hasSwitch(const std::vector<std::string>& arguments, std::string_view name) {
    const auto flags = flagArguments(arguments);
    return std::find(flags.begin(), flags.end(), name) != flags.end();
}

std::optional<std::string> SnapshotFlags::value(const std::vector<std::string>& arguments, std::string_view prefix) {
    for (const std::string& argument : flagArguments(arguments)) {
        // An argument equal to the prefix gives an empty string, which still counts as a value;
        // only a missing argument gives nullopt.
        if (argument.starts_with(prefix)) return argument.substr(prefix.size());
    }
    return std::nullopt;
}

bool SnapshotFlags::isSnapshotRun(const std::vector<std::string>& arguments) {
    // The text after the prefix does not matter here, so "--snapshot-bottom" alone is enough,
    // while "--store-assets" is not.
    return value(arguments, snapshotPrefix).has_value();
}

SnapshotFlags SnapshotFlags::read(const std::vector<std::string>& arguments) {
    SnapshotFlags flags;
    flags.previewWindow = hasSwitch(arguments, "--preview-window");
    if (const auto background = value(arguments, "--background=")) {
        // An unusable name leaves the background absent, just as if the flag had not been given.
        flags.background = fromRawValue<AppBackground>(*background);
    }
    flags.storeAssets = hasSwitch(arguments, "--store-assets");
    flags.listeningHistoryOn = hasSwitch(arguments, "--listening-history-on");
    flags.hideSidebar = hasSwitch(arguments, "--snapshot-hide-sidebar");
    flags.loadingPreview = hasSwitch(arguments, "--loading-preview");
    flags.largeText = hasSwitch(arguments, "--snapshot-large-text");
    flags.bottom = hasSwitch(arguments, "--snapshot-bottom");
    // The path is kept as written, even when empty.
    flags.iconPath = value(arguments, "--snapshot-icon=");
    return flags;
}

}  // namespace lorvane
