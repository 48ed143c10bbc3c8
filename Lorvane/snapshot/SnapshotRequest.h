// What one snapshot run renders, where and how: the one typed request the launch arguments are
// read into (by LaunchOptions, once); the renderer, the sample data and the discovery variants
// read it and never the arguments.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "LorvaneCore/model/AppBackground.h"

namespace lorvane {

struct SnapshotRequest {
    static constexpr const char* defaultScene = "home";
    static constexpr double defaultWidth = 1380;
    // A width that rounds to no pixel draws nothing; one wider than any screen is a mistake.
    static constexpr double narrowestWidth = 1;
    static constexpr double widestWidth = 10000;
    static constexpr const char* defaultLocale = "en_US";

    std::filesystem::path output;
    std::string scene = defaultScene;
    double width = defaultWidth;
    // The scene's own height unless given.
    std::optional<double> height;
    std::string localeIdentifier = defaultLocale;
    // The sample data's background unless given.
    std::optional<AppBackground> background;
    // An image to show as the window's icon.
    std::optional<std::filesystem::path> iconPath;
    bool storeAssets = false;
    bool listeningHistoryOn = false;
    bool hideSidebar = false;
    bool loadingPreview = false;
    bool largeText = false;
    bool bottom = false;
    // The window stays open after the image is written (discoveries scenes only).
    bool previewWindow = false;
};

}  // namespace lorvane
