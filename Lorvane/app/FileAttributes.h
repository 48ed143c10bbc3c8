// Small file-system readings shared by the storage checks: attributes without following a final
// symbolic link, the standardized form of a path, and a path with its symbolic links resolved.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>

namespace lorvane::FileAttributes {

// The item's own attributes (lstat); none when nothing is there; other failures throw FileSystemError.
std::optional<struct stat> linkStatus(const std::filesystem::path& path);

// No "." or ".." components and no trailing separator.
std::filesystem::path standardized(const std::filesystem::path& path);

// The path with every symbolic link of its existing part resolved; a missing tail stays as
// written. Failures other than a missing item throw FileSystemError.
std::filesystem::path resolvingSymlinks(const std::filesystem::path& path);

}  // namespace lorvane::FileAttributes
