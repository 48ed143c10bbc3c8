// DataRoot: whether a folder given with --data-root can hold the data container, checked before
// any window shows, with the reason in a few words when it cannot.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lorvane {

class DataRoot {
public:
    DataRoot() = delete;

    // None when the folder is (or is made) a folder in which the container exists or can be made
    // and written; else why not. Makes the folder and the container when they are missing, as the
    // start would, and writes nothing else.
    static std::optional<std::string> problem(const std::filesystem::path& folder, const std::string& bundleIdentifier);
};

}  // namespace lorvane
