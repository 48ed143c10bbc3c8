// Bounded reads and replace-at-once writes over POSIX calls, so that a process killed at any
// instant leaves either the old file or the new one.
#include "Platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <optional>
#include <vector>

#include "LorvaneCore/foundation/UUID.h"
#include "Platform/FileSystemError.h"

namespace lorvane::platform {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closing reports the last write errors of some file systems, so it is checked.
    void close(const std::filesystem::path& path) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) throw FileSystemError::fromErrno(path);
    }

private:
    int fd_;
};

// From the system's generator, which a forked process does not share with its parent: a name
// left by a process killed mid-write is never picked again.
std::string temporarySuffix() { return ".tmp-" + UUID::random().uuidString(); }

// Creates `path` (a new name) holding `bytes`, flushed to disk; nothing is left of it on failure.
void writeFlushed(const std::filesystem::path& path, const std::string& bytes) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.get() < 0) throw FileSystemError::fromErrno(path);
    try {
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t count = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
            if (count < 0) {
                if (errno == EINTR) continue;
                throw FileSystemError::fromErrno(path);
            }
            written += static_cast<std::size_t>(count);
        }
        if (::fsync(fd.get()) != 0) throw FileSystemError::fromErrno(path);
        fd.close(path);
    } catch (...) {
        ::unlink(path.c_str());
        throw;
    }
}

// A second name for the file about to be replaced, none when there is no file. A hard link costs
// no copy; a file system without them gets a flushed copy of the bytes instead.
std::optional<std::filesystem::path> keepPrevious(const std::filesystem::path& file) {
    const std::filesystem::path kept = std::filesystem::path(file).concat(temporarySuffix());
    if (::link(file.c_str(), kept.c_str()) == 0) return kept;
    if (errno == ENOENT) return std::nullopt;
    if (errno != EPERM && errno != ENOTSUP && errno != EXDEV && errno != EMLINK && errno != ENOSYS) {
        throw FileSystemError::fromErrno(file);
    }
    const AtomicFile::Contents contents = AtomicFile::read(file, std::numeric_limits<std::uintmax_t>::max());
    if (!contents.bytes) return std::nullopt;
    writeFlushed(kept, *contents.bytes);
    return kept;
}

}  // namespace

AtomicFile::Contents AtomicFile::read(const std::filesystem::path& file, std::uintmax_t maximumBytes) {
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return {};
        throw FileSystemError::fromErrno(file);
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) throw FileSystemError::fromErrno(file);
    if (static_cast<std::uintmax_t>(status.st_size) > maximumBytes) return {std::nullopt, true};
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            throw FileSystemError::fromErrno(file);
        }
        if (count == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(count));
        // The file may have grown since its size was read.
        if (bytes.size() > maximumBytes) return {std::nullopt, true};
    }
    return {std::move(bytes), false};
}

void AtomicFile::write(const std::filesystem::path& file, const std::string& bytes) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    createFolders(folder);
    const std::filesystem::path temporary = std::filesystem::path(file).concat(temporarySuffix());
    writeFlushed(temporary, bytes);
    // The file replaced stays reachable under a name of its own until the folder is flushed, so
    // that a write refused after its rename can put it back: whoever is told of the refusal
    // finds the file as it was, now and after a restart.
    std::optional<std::filesystem::path> previous;
    try {
        previous = keepPrevious(file);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const FileSystemError error = FileSystemError::fromErrno(file);
        ::unlink(temporary.c_str());
        if (previous) ::unlink(previous->c_str());
        throw error;
    }
    try {
        syncFolder(folder);
    } catch (...) {
        // Only a power cut before a later flush of this folder can still bring either name back.
        if (previous) {
            ::rename(previous->c_str(), file.c_str());
        } else {
            ::unlink(file.c_str());
        }
        throw;
    }
    // A name left behind only costs room; the file itself is whole and flushed.
    if (previous) ::unlink(previous->c_str());
}

void AtomicFile::createFolders(const std::filesystem::path& folder) {
    // The missing folders, innermost first; each is made and then flushed into its parent.
    std::vector<std::filesystem::path> missing;
    for (std::filesystem::path path = folder; !path.empty(); path = path.parent_path()) {
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0) {
            if (!S_ISDIR(status.st_mode)) throw FileSystemError(std::make_error_code(std::errc::not_a_directory), path);
            break;
        }
        if (errno != ENOENT) throw FileSystemError::fromErrno(path);
        missing.push_back(path);
        if (path == path.parent_path()) break;
    }
    for (auto path = missing.rbegin(); path != missing.rend(); ++path) {
        if (::mkdir(path->c_str(), 0777) != 0) {
            if (errno != EEXIST) throw FileSystemError::fromErrno(*path);
            // Made meanwhile by another writer, which may not have flushed it yet: flushed here too.
            struct stat status {};
            if (::stat(path->c_str(), &status) != 0) throw FileSystemError::fromErrno(*path);
            if (!S_ISDIR(status.st_mode)) {
                throw FileSystemError(std::make_error_code(std::errc::not_a_directory), *path);
            }
        }
        syncFolder(path->parent_path().empty() ? std::filesystem::path(".") : path->parent_path());
    }
}

void AtomicFile::syncFolder(const std::filesystem::path& folder) {
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) throw FileSystemError::fromErrno(folder);
    if (::fsync(fd.get()) == 0) return;
    // Some network and user-space file systems cannot flush a folder; there is nothing more to do there.
    if (errno == EINVAL || errno == ENOTSUP || errno == ENOSYS) return;
    throw FileSystemError::fromErrno(folder);
}

std::filesystem::path AtomicFile::asideName(const std::filesystem::path& file, const std::string& reason) {
    const std::string base = file.string() + "." + reason;
    std::filesystem::path candidate = base;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(candidate)); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

}  // namespace lorvane::platform
