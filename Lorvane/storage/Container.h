// The application's data container as one value: its root and the standard folders inside it, so
// that a piece needing a folder is given this value or the one folder it needs, never a loose string.
#pragma once

#include <filesystem>

namespace lorvane {

struct Container {
    std::filesystem::path root;
    std::filesystem::path applicationSupport;
    std::filesystem::path caches;
    std::filesystem::path preferences;
    std::filesystem::path temporary;

    // The folders a sandbox container holds under `root`.
    static Container at(const std::filesystem::path& root) {
        return {.root = root,
                .applicationSupport = root / "Library" / "Application Support",
                .caches = root / "Library" / "Caches",
                .preferences = root / "Library" / "Preferences",
                .temporary = root / "tmp"};
    }

    bool operator==(const Container&) const = default;
};

}  // namespace lorvane
