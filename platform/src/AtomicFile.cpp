// Bounded reads and replace-at-once writes over POSIX calls, so that a process killed at any
// instant leaves either the old file or the new one.
#include "Platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "LorvaneCore/foundation/UUID.h"
#include "Platform/FileSystemError.h"
#include "Platform/LeftoverSweep.h"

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
constexpr std::string_view leftoverMark = ".tmp-";
constexpr std::size_t uuidTextLength = 36;

std::string temporarySuffix() { return std::string(leftoverMark) + UUID::random().uuidString(); }

// Creates `path` (a new name) holding `bytes`, flushed to disk when `flush` says so; nothing is
// left of it on failure.
void writeNew(const std::filesystem::path& path, const std::string& bytes, bool flush) {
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
        if (flush && ::fsync(fd.get()) != 0) throw FileSystemError::fromErrno(path);
        fd.close(path);
    } catch (...) {
        ::unlink(path.c_str());
        throw;
    }
}

// The file replaced, kept under a second name until the folder is flushed.
struct KeptFile {
    std::filesystem::path name;
    // A copy is written unflushed: it only has to last once it is put back.
    bool isCopy = false;
};

// A second name for the file about to be replaced, none when there is no file. A hard link costs
// no copy; where the file system refuses one, for whatever reason, a copy of the bytes serves.
std::optional<KeptFile> keepPrevious(const std::filesystem::path& file) {
    const std::filesystem::path kept = std::filesystem::path(file).concat(temporarySuffix());
    if (::link(file.c_str(), kept.c_str()) == 0) return KeptFile{kept, false};
    if (errno == ENOENT) return std::nullopt;
    const AtomicFile::Contents contents = AtomicFile::read(file, std::numeric_limits<std::uintmax_t>::max());
    if (!contents.bytes) return std::nullopt;
    writeNew(kept, *contents.bytes, false);
    return KeptFile{kept, true};
}

bool flushFile(const std::filesystem::path& path) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    return fd.get() >= 0 && ::fsync(fd.get()) == 0;
}

// Puts back what was there before a write whose folder could not be flushed: the previous file,
// or no file at all. False when that fails, so the new file stands.
bool undoWrite(const std::filesystem::path& file, const std::optional<KeptFile>& previous) {
    if (!previous) return ::unlink(file.c_str()) == 0 || errno == ENOENT;
    // A copy put back unflushed could come back empty after a power cut.
    if (previous->isCopy && !flushFile(previous->name)) return false;
    return ::rename(previous->name.c_str(), file.c_str()) == 0;
}

bool isUUIDText(std::string_view text) {
    if (text.size() != uuidTextLength) return false;
    const auto parsed = UUID::parse(text);
    return parsed && parsed->uuidString() == text;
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
    write(file, bytes, [](const std::function<void()>& land) {
        land();
        return true;
    });
}

bool AtomicFile::write(const std::filesystem::path& file, const std::string& bytes, const Landing& landing) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    createFolders(folder);
    const std::filesystem::path temporary = std::filesystem::path(file).concat(temporarySuffix());
    writeNew(temporary, bytes, true);
    std::optional<KeptFile> previous;
    const bool landed = landing([&] {
        // The file replaced stays reachable under a name of its own until the folder is flushed, so
        // that a write refused after its rename can put it back: whoever is told of the refusal
        // finds the file as it was, now and after a restart.
        try {
            previous = keepPrevious(file);
        } catch (...) {
            ::unlink(temporary.c_str());
            throw;
        }
        if (::rename(temporary.c_str(), file.c_str()) != 0) {
            const FileSystemError error = FileSystemError::fromErrno(file);
            ::unlink(temporary.c_str());
            if (previous) ::unlink(previous->name.c_str());
            throw error;
        }
    });
    if (!landed) {
        ::unlink(temporary.c_str());
        return false;
    }
    try {
        syncFolder(folder);
    } catch (...) {
        // Only a power cut before a later flush of this folder can still bring either name back.
        bool undone = false;
        const bool undoing = landing([&] { undone = undoWrite(file, previous); });
        if (!undoing) {
            // The file was taken away since its rename: the old one stays gone too.
            if (previous) ::unlink(previous->name.c_str());
            throw;
        }
        if (undone) throw;
        // The new file stands where a restart looks: the write is kept, not refused.
    }
    // A name left behind only costs room; the file itself is whole. Those of writes killed
    // midway go too, now that this one holds.
    if (previous) ::unlink(previous->name.c_str());
    removeLeftoversOf(file, std::chrono::system_clock::time_point::max());
    return true;
}

int AtomicFile::removeLeftovers(const std::filesystem::path& folder, std::chrono::system_clock::time_point before) {
    return LeftoverSweep::remove(
        folder, before, LeftoverSweep::Reach::subfolders,
        [](const std::filesystem::path& path) { return isLeftoverName(path.filename().string()); });
}

int AtomicFile::removeLeftoversOf(const std::filesystem::path& file, std::chrono::system_clock::time_point before) {
    const std::string prefix = file.filename().string() + std::string(leftoverMark);
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    return LeftoverSweep::remove(
        folder, before, LeftoverSweep::Reach::folderAlone, [&prefix](const std::filesystem::path& path) {
            const std::string name = path.filename().string();
            return name.size() == prefix.size() + uuidTextLength && name.starts_with(prefix) && isLeftoverName(name);
        });
}

bool AtomicFile::isLeftoverName(const std::string& name) {
    const std::size_t suffix = leftoverMark.size() + uuidTextLength;
    if (name.size() <= suffix) return false;
    const std::string_view text(name);
    return text.substr(name.size() - suffix, leftoverMark.size()) == leftoverMark &&
           isUUIDText(text.substr(name.size() - uuidTextLength));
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
