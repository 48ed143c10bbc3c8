// What one snapshot run renders and where: the output file, the scene, the width in points and
// the locale, from "--snapshot-output=", "--scene=", "--snapshot-width=" and "--snapshot-locale="
// (each the first argument with its prefix). The scene comes from "--scene=" so the sample
// discovery variants, chosen by the same arguments, agree with it.
#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace lorvane {

struct SnapshotRequest {
    static constexpr const char* defaultScene = "home";
    static constexpr double defaultWidth = 1380;
    // Wider than any screen is a mistake, not a picture.
    static constexpr double widestWidth = 10000;
    static constexpr const char* defaultLocale = "en_US";

    std::filesystem::path output;
    std::string scene = defaultScene;
    double width = defaultWidth;
    std::string localeIdentifier = defaultLocale;

    // The request, or the message that says why the arguments give none.
    static std::variant<SnapshotRequest, std::string> read(const std::vector<std::string>& arguments);
};

}  // namespace lorvane
