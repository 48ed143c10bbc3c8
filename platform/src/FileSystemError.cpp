// File-system failures as user-facing texts: missing, not permitted, full, or anything else.
#include "Platform/FileSystemError.h"

#include <cerrno>

namespace lorvane::platform {

// Pairs an error code with the path it struck and words the code for the user; the path is kept
// but stays out of that text.
FileSystemError::FileSystemError(std::error_code code, std::filesystem::path path)
    : code_(code), path_(std::move(path)) {}

// Call this straight after the failing call, since errno lasts only until another library call
// overwrites it.
FileSystemError FileSystemError::fromErrno(const std::filesystem::path& path) {
    return FileSystemError(std::error_code(errno, std::generic_category()), path);
}

std::string FileSystemError::description() const {
    // Comparing with std::errc matches by meaning, so codes from both the generic and the system
    // category fit.
    if (code_ == std::errc::no_such_file_or_directory) return "The file doesn’t exist.";
    if (code_ == std::errc::permission_denied || code_ == std::errc::operation_not_permitted) {
        return "You don’t have permission to access the file.";
    }
    if (code_ == std::errc::no_space_on_device) return "There isn’t enough space on the disk.";
    return "The file couldn’t be read or written.";
}

}  // namespace lorvane::platform
