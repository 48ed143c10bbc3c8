// lstat and path forms over POSIX and std::filesystem, with errors as FileSystemError.
#include "Lorvane/app/FileAttributes.h"

#include <cerrno>

#include "Platform/FileSystemError.h"

namespace lorvane::FileAttributes {

// Gives the storage checks their view of paths: linkStatus asks the system about the item itself,
// standardized works on the text alone, and resolvingSymlinks follows links before tidying its
// result with standardized.
std::optional<struct stat> linkStatus(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0) return status;
    if (errno == ENOENT) return std::nullopt;
    throw platform::FileSystemError::fromErrno(path);
}

std::filesystem::path standardized(const std::filesystem::path& path) {
    std::filesystem::path normal = path.lexically_normal();
    // Normalizing "a/b/" keeps the final separator as an empty file name, so the parent, "a/b", is
    // taken; "/" has no relative part and stays.
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    return normal;
}

std::filesystem::path resolvingSymlinks(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    if (error) throw platform::FileSystemError(error, path);
    return standardized(resolved);
}

}  // namespace lorvane::FileAttributes
