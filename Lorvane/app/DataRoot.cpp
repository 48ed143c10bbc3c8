// The data root's check: each step says the system's own reason for the first thing that fails.
#include "Lorvane/app/DataRoot.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "Platform/AtomicFile.h"
#include "Platform/FileSystemError.h"

namespace lorvane {

namespace fs = std::filesystem;

namespace {

std::string reason(int error) { return std::generic_category().message(error); }

}  // namespace

std::optional<std::string> DataRoot::problem(const fs::path& folder, const std::string& bundleIdentifier) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) return "not a folder";
    const fs::path container = folder / bundleIdentifier;
    try {
        platform::AtomicFile::createFolders(container);
    } catch (const platform::FileSystemError& error) {
        return "cannot be made or written: " + error.errorCode().message();
    }
    if (::access(container.c_str(), R_OK | W_OK | X_OK) != 0) return "cannot be written: " + reason(errno);
    return std::nullopt;
}

}  // namespace lorvane
