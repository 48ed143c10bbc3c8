// The launch flags of a snapshot run, read from the launch arguments (program path first): a
// switch counts only when an argument equals it; a valued flag takes the first argument with its
// prefix, even when that value is unusable.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "LorvaneCore/model/AppBackground.h"

namespace lorvane {

struct SnapshotFlags {
    static constexpr std::string_view snapshotPrefix = "--snapshot-";

    bool previewWindow = false;
    // The first "--background=" value when it names a background; absent otherwise.
    std::optional<AppBackground> background;
    bool storeAssets = false;
    bool listeningHistoryOn = false;
    bool hideSidebar = false;
    bool loadingPreview = false;
    bool largeText = false;
    bool bottom = false;
    // The text after "--snapshot-icon=", when given.
    std::optional<std::string> iconPath;

    static SnapshotFlags read(const std::vector<std::string>& arguments);

    // Whether an argument equals the switch exactly.
    static bool hasSwitch(const std::vector<std::string>& arguments, std::string_view name);
    // The text after the prefix of the first argument that begins with it.
    static std::optional<std::string> value(const std::vector<std::string>& arguments, std::string_view prefix);
    // Any argument beginning "--snapshot-" makes the whole process a snapshot run.
    static bool isSnapshotRun(const std::vector<std::string>& arguments);
};

}  // namespace lorvane
