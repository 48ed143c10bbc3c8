// The container checks and the marker: every test reads the disk afresh, nothing existing is ever
// removed or rewritten, and the marker is only created after every check has passed.
#include "Lorvane/app/ContainerBootstrap.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "Lorvane/app/FileAttributes.h"
#include "LorvaneCore/foundation/UUID.h"
#include "Platform/AtomicFile.h"
#include "Platform/FileSystemError.h"

namespace lorvane {

namespace fs = std::filesystem;
using platform::AtomicFile;
using platform::FileSystemError;

namespace {

[[noreturn]] void fail(BootstrapError::Case errorCase) { throw BootstrapError(errorCase); }

bool isDirectory(const fs::path& path) {
    const auto status = FileAttributes::linkStatus(path);
    return status && S_ISDIR(status->st_mode);
}

bool startsWithFolder(const fs::path& path, const fs::path& folder) {
    const std::string prefix = folder.native() + "/";
    return path.native().starts_with(prefix);
}

std::string readWhole(const fs::path& path, std::size_t limit) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) throw FileSystemError::fromErrno(path);
    std::string contents;
    char buffer[64];
    while (contents.size() <= limit) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            const FileSystemError error = FileSystemError::fromErrno(path);
            ::close(descriptor);
            throw error;
        }
        if (count == 0) break;
        contents.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(descriptor);
    return contents;
}

void writeAll(int descriptor, std::string_view bytes, const fs::path& path) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) throw FileSystemError::fromErrno(path);
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
}

// Moves the finished file into place without ever replacing an item that appeared meanwhile.
void moveIntoPlace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno != EINVAL && errno != ENOSYS) throw FileSystemError::fromErrno(to);
    // A file system without no-replace renames: the marker was absent a moment ago.
    if (::rename(from.c_str(), to.c_str()) != 0) throw FileSystemError::fromErrno(to);
}

// A temporary file beside the marker, filled and flushed, then moved over in one step, so a later
// start finds either no marker or the whole marker.
void writeMarkerAtomically(const fs::path& marker) {
    // Named as every write's temporary is ("<name>.tmp-<UUID>"), a name no user gives a file, so
    // that the start's sweep can tell one a killed start left from anything else.
    const fs::path temporary =
        marker.native() + std::string(ContainerBootstrap::markerTemporaryMark) + UUID::random().uuidString();
    int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) throw FileSystemError::fromErrno(marker);
    try {
        writeAll(descriptor, ContainerBootstrap::markerContents, temporary);
        if (::fchmod(descriptor, 0644) != 0 || ::fsync(descriptor) != 0) throw FileSystemError::fromErrno(temporary);
        // Closed exactly once, even when closing fails: the number may belong to another file
        // of the process by the time a second close would run.
        if (::close(std::exchange(descriptor, -1)) != 0) throw FileSystemError::fromErrno(temporary);
        moveIntoPlace(temporary, marker);
    } catch (...) {
        if (descriptor >= 0) ::close(descriptor);
        ::unlink(temporary.c_str());
        throw;
    }
    AtomicFile::syncFolder(marker.parent_path());
}

void checkExistingMarker(const fs::path& marker) {
    if (ContainerBootstrap::isSymbolicLink(marker)) fail(BootstrapError::Case::invalidMarker);
    const auto status = FileAttributes::linkStatus(marker);
    if (!status || !S_ISREG(status->st_mode) ||
        static_cast<std::size_t>(status->st_size) != ContainerBootstrap::markerContents.size()) {
        fail(BootstrapError::Case::invalidMarker);
    }
    if (readWhole(marker, ContainerBootstrap::markerContents.size()) != ContainerBootstrap::markerContents) {
        fail(BootstrapError::Case::invalidMarker);
    }
}

}  // namespace

bool ContainerBootstrap::isAllowed(std::string_view identifier) {
    return std::find(allowedBundleIdentifiers.begin(), allowedBundleIdentifiers.end(), identifier) !=
           allowedBundleIdentifiers.end();
}

fs::path ContainerBootstrap::containerFolder(const fs::path& dataHome, std::string_view identifier) {
    return FileAttributes::standardized(dataHome / std::string(identifier));
}

fs::path ContainerBootstrap::applicationSupportFolder(const fs::path& container) {
    return Container::at(container).applicationSupport;
}

bool ContainerBootstrap::itemExists(const fs::path& path) { return FileAttributes::linkStatus(path).has_value(); }

bool ContainerBootstrap::isSymbolicLink(const fs::path& path) {
    const auto status = FileAttributes::linkStatus(path);
    if (!status) throw FileSystemError(std::make_error_code(std::errc::no_such_file_or_directory), path);
    return S_ISLNK(status->st_mode);
}

fs::path ContainerBootstrap::makeContainer(const std::optional<std::string>& bundleIdentifier,
                                           const fs::path& dataHome) {
    if (!bundleIdentifier || !isAllowed(*bundleIdentifier)) fail(BootstrapError::Case::unexpectedApplication);
    if (!dataHome.is_absolute()) fail(BootstrapError::Case::unsafeLocation);
    const fs::path home = containerFolder(dataHome, *bundleIdentifier);
    if (!itemExists(home)) {
        // Nothing is created through a symbolic link: the data home must already be its own path.
        if (FileAttributes::resolvingSymlinks(home) != home) fail(BootstrapError::Case::unsafeLocation);
        try {
            AtomicFile::createFolders(home);
        } catch (const FileSystemError&) {
            fail(BootstrapError::Case::preparationFailed);
        }
    }
    return home;
}

Container ContainerBootstrap::prepare(const std::optional<std::string>& bundleIdentifier, const fs::path& dataHome) {
    const fs::path home = makeContainer(bundleIdentifier, dataHome);
    prepareLocation(home, *bundleIdentifier);
    return Container::at(home);
}

ContainerBootstrap::StorageLocation ContainerBootstrap::storageLocation(const fs::path& home,
                                                                        std::string_view identifier) {
    if (!isAllowed(identifier)) fail(BootstrapError::Case::unexpectedApplication);
    const fs::path root = FileAttributes::standardized(home);
    if (!root.is_absolute() || root.filename() != identifier) fail(BootstrapError::Case::unsafeLocation);
    if (FileAttributes::resolvingSymlinks(root) != root) fail(BootstrapError::Case::unsafeLocation);
    if (!itemExists(root) || isSymbolicLink(root) || !isDirectory(root)) fail(BootstrapError::Case::unsafeLocation);
    return {root, applicationSupportFolder(root) / std::string(markerFileName)};
}

void ContainerBootstrap::validateAncestors(const fs::path& target, const StorageLocation& location) {
    const fs::path standardTarget = FileAttributes::standardized(target);
    if (!startsWithFolder(standardTarget, location.root)) fail(BootstrapError::Case::unsafeLocation);
    for (fs::path folder = standardTarget.parent_path(); folder != location.root; folder = folder.parent_path()) {
        if (!startsWithFolder(folder, location.root)) fail(BootstrapError::Case::unsafeLocation);
        if (!itemExists(folder)) continue;
        if (isSymbolicLink(folder) || FileAttributes::resolvingSymlinks(folder) != folder || !isDirectory(folder)) {
            fail(BootstrapError::Case::unsafeLocation);
        }
    }
}

void ContainerBootstrap::prepareLocation(const fs::path& home, std::string_view identifier) {
    const StorageLocation location = storageLocation(home, identifier);
    const fs::path dataFolder = location.marker.parent_path();
    try {
        validateAncestors(dataFolder, location);
        const bool dataFolderExists = itemExists(dataFolder);
        if (dataFolderExists && isSymbolicLink(dataFolder)) fail(BootstrapError::Case::unsafeLocation);
        validateAncestors(location.marker, location);
        if (dataFolderExists && itemExists(location.marker)) {
            checkExistingMarker(location.marker);
            return;
        }
        AtomicFile::createFolders(dataFolder);
        writeMarkerAtomically(location.marker);
    } catch (const BootstrapError&) {
        throw;
    } catch (...) {
        fail(BootstrapError::Case::preparationFailed);
    }
}

bool ContainerBootstrap::isEarlierMarkerLeftover(const fs::path& file) {
    // The name: the marker's, a dot and six letters or digits, as mkstemp made it.
    const std::string name = file.filename().string();
    constexpr std::size_t suffix = 7;
    if (name.size() != markerFileName.size() + suffix || !name.starts_with(markerFileName)) return false;
    if (name[markerFileName.size()] != '.') return false;
    for (const char letter : name.substr(markerFileName.size() + 1)) {
        const bool alphanumeric = (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z') ||
                                  (letter >= '0' && letter <= '9');
        if (!alphanumeric) return false;
    }
    // The file: as mkstemp made it (its owner's alone), killed before it was finished and opened
    // to everyone, so holding at most the start of the marker's text.
    const auto status = FileAttributes::linkStatus(file);
    if (!status || !S_ISREG(status->st_mode) || (status->st_mode & 07777) != 0600 ||
        static_cast<std::size_t>(status->st_size) > markerContents.size()) {
        return false;
    }
    try {
        const std::string bytes = readWhole(file, markerContents.size());
        return markerContents.starts_with(bytes);
    } catch (const FileSystemError&) {
        return false;
    }
}

}  // namespace lorvane
