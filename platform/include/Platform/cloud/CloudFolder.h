// CloudFolder: the folder that stands in for the user's iCloud, one a file-sync tool keeps equal
// between the user's machines; chosen by LORVANE_CLOUD_FOLDER or by "cloud-folder.json" (key
// "path") in the container's Library/Preferences. Not chosen: there is no iCloud account.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include <QProcessEnvironment>

namespace lorvane::platform {

class CloudFolder {
public:
    static constexpr std::string_view variable = "LORVANE_CLOUD_FOLDER";
    static constexpr std::string_view fileName = "cloud-folder.json";
    static constexpr std::string_view pathKey = "path";

    CloudFolder() = delete;

    // The environment first, then the file; only an absolute path counts. The folder need not
    // exist (an unmounted share is still the chosen one).
    static std::optional<std::filesystem::path> configured(const std::filesystem::path& preferencesFolder,
                                                           const QProcessEnvironment& environment);
};

}  // namespace lorvane::platform
