// The validation folder's checks: place and name, every ancestor a real folder, and contents made
// only of folders and singly linked regular files, at most ten thousand entries. Nothing is repaired.
#include "Lorvane/app/LorvaneExecutionProfile.h"

#include <dirent.h>

#include <cerrno>
#include <string>
#include <vector>

#include "Lorvane/app/ContainerBootstrap.h"
#include "Lorvane/app/FileAttributes.h"
#include "Platform/FileSystemError.h"

namespace lorvane {

namespace fs = std::filesystem;
using platform::FileSystemError;

// Readies the validation folder in three stages: prepareValidationStorage checks the profile and
// application, validateValidationRoot checks the path and makes the folder, and
// validateValidationTree walks what it holds. A broken rule throws ValidationStorageError, whose
// text is the same for every case, while a failing system call throws FileSystemError.
std::string ValidationStorageError::description() const {
    return "This action could not be completed. Check your connection and try again.";
}

namespace {

[[noreturn]] void unsafe() { throw ValidationStorageError(ValidationStorageError::Case::unsafeLocation); }

std::vector<std::string> listEntries(const fs::path& folder) {
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) throw FileSystemError::fromErrno(folder);
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
        // readdir returns null both at the end and on failure, and only errno tells them apart, so
        // it is cleared before each call.
        errno = 0;
    }
    // Saved first, because closedir may change errno.
    const int readError = errno;
    ::closedir(directory);
    if (readError != 0) throw FileSystemError(std::error_code(readError, std::generic_category()), folder);
    return names;
}

}  // namespace

fs::path validationStorageFolder(const fs::path& applicationSupport) {
    return applicationSupport / validationStorageFolderName;
}

void prepareValidationStorage(LorvaneExecutionProfile profile, const std::optional<std::string>& bundleIdentifier,
             const fs::path& applicationSupport) {
    // A missing identifier compares unequal and is refused, as is the development one.
    if (profile != LorvaneExecutionProfile::sandboxValidation ||
        bundleIdentifier != std::string(ContainerBootstrap::releaseBundleIdentifier)) {
        throw ValidationStorageError(ValidationStorageError::Case::unexpectedApplication);
    }
    validateValidationRoot(validationStorageFolder(applicationSupport), applicationSupport);
}

void validateValidationRoot(const fs::path& target, const fs::path& applicationSupport) {
    if (FileAttributes::standardized(target).parent_path() != FileAttributes::standardized(applicationSupport)) {
        unsafe();
    }
    if (FileAttributes::standardized(target).filename() != validationStorageFolderName) unsafe();
    // Checks the path as given, since standardized has already removed such components from the
    // form compared above.
    for (const auto& component : target) {
        if (component == "." || component == "..") unsafe();
    }
    // Goes from the target up to the root before anything is made, because create_directories
    // would follow a link. A missing item passes; a symbolic link fails, as linkStatus does not
    // follow it.
    for (fs::path item = FileAttributes::standardized(target); item != item.root_path(); item = item.parent_path()) {
        const auto status = FileAttributes::linkStatus(item);
        if (status && !S_ISDIR(status->st_mode)) unsafe();
    }
    std::error_code error;
    fs::create_directories(target, error);
    if (error) throw FileSystemError(error, target);
    validateValidationTree(target);
}

void validateValidationTree(const fs::path& root) {
    std::vector<fs::path> stack{root};
    int examined = 0;
    while (!stack.empty()) {
        const fs::path current = std::move(stack.back());
        stack.pop_back();
        for (const auto& name : listEntries(current)) {
            // Counts folders as well as files, over the whole tree and not per folder.
            if (++examined > validationStorageEntryLimit) unsafe();
            const fs::path entry = current / name;
            const auto status = FileAttributes::linkStatus(entry);
            // The entry was listed a moment ago, so its absence means the tree is changing and is
            // an error.
            if (!status) throw FileSystemError(std::make_error_code(std::errc::no_such_file_or_directory), entry);
            if (S_ISDIR(status->st_mode)) {
                // Only real folders are pushed, so the walk never goes through a symbolic link.
                stack.push_back(entry);
            } else if (!S_ISREG(status->st_mode) || status->st_nlink != 1) {
                unsafe();
            }
        }
    }
}

}  // namespace lorvane
