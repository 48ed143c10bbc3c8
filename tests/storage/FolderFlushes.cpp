// The fsync wrapper of the storage tests' program and the state it answers from. Only this file
// and the tests touch that state; the lock is for writers on other threads.
#include "FolderFlushes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace lorvane::test {
namespace folder_flushes {
namespace {

// One instance is shared by the tests' setters and the wrapped calls. The lock is not recursive,
// so nothing may enter a wrapped call while holding it; the helpers that run under it use only
// calls that are not wrapped, such as open, pread and lstat.
struct State {
    std::mutex lock;
    std::set<std::filesystem::path> flushed;
    // Compared as a path with what /proc/self/fd gives for the flushed descriptor, so it matches
    // only when spelled absolute and with symlinks resolved.
    std::optional<std::filesystem::path> failing;
    bool failEveryFolder = false;
    int passing = 0;
    bool readOnlyAfterFailure = false;
    // Set when a folder flush is made to fail while readOnlyAfterFailure is on. It then holds for
    // later renames and unlinks until reset or readOnlyAfterFailure clears it.
    bool readOnly = false;
    int linkError = 0;
    int renameError = 0;
    bool failFileFlushes = false;
    int fileFlushes = 0;
    bool stayInCache = false;
    std::optional<FolderFlushes::Call> killAt;
    // The wrapped calls entered so far, and the actions due at some of them.
    long calls = 0;
    // Keyed by the absolute number of the call, as counted in `calls`, not by the distance given
    // to atCall.
    std::map<long, std::function<void()>> actions;
    // The folder whose cuts are recorded, what its last flush put on disk (each name with the
    // bytes its file's last flush held by then), the bytes flushed of each file since, by inode,
    // and the cuts so far.
    std::optional<std::filesystem::path> cutFolder;
    std::map<std::string, std::optional<std::string>> onDisk;
    // The inode stays the same over a rename, so bytes flushed under a temporary name are still
    // found once the file has its final name.
    std::map<ino_t, std::string> flushedBytes;
    std::vector<FolderFlushes::Cut> cuts;
};

// The bytes of an open file, from its start.
std::optional<std::string> bytesOf(int fd) {
    std::string bytes;
    char buffer[4096];
    // pread takes its own offset, so the position of the descriptor is left alone. The loop ends
    // at a count of 0, the end of the file; an empty file gives an empty string, a failed read
    // gives none.
    for (off_t at = 0;;) {
        const ssize_t count = ::pread(fd, buffer, sizeof buffer, at);
        if (count < 0) return std::nullopt;
        if (count == 0) return bytes;
        bytes.append(buffer, static_cast<std::size_t>(count));
        at += count;
    }
}

// What the disk holds of the folder once it is flushed now: its names, each with the bytes its
// file was last flushed with (or, for `initial`, the bytes it holds).
void takeFolderOnDisk(State& state, bool initial) {
    state.onDisk.clear();
    for (const auto& entry : std::filesystem::directory_iterator(*state.cutFolder)) {
        struct stat status {};
        // lstat does not follow symlinks, so links and subfolders are left out, as is a name that
        // vanished since the listing reached it.
        if (::lstat(entry.path().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        std::optional<std::string> bytes;
        if (initial) {
            const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                bytes = bytesOf(fd);
                ::close(fd);
            }
            // Kept by inode too, so that a later flush of the folder still finds these bytes for a
            // file that has not been flushed since recording began.
            if (bytes) state.flushedBytes[status.st_ino] = *bytes;
        } else if (const auto flushed = state.flushedBytes.find(status.st_ino); flushed != state.flushedBytes.end()) {
            bytes = flushed->second;
        }
        // A name is recorded even without bytes: a file created and never flushed shows up with
        // none once its folder is flushed.
        state.onDisk[entry.path().filename().string()] = std::move(bytes);
    }
}

// Built at the first call, so a wrapped call made during static initialisation already finds it
// ready.
State& state() {
    static State shared;
    return shared;
}

}  // namespace
}  // namespace folder_flushes

long FolderFlushes::calls() {
    folder_flushes::State& state = folder_flushes::state();
    std::lock_guard guard(state.lock);
    return state.calls;
}

void FolderFlushes::recordCuts(const std::filesystem::path& folder) {
    folder_flushes::State& state = folder_flushes::state();
    std::lock_guard guard(state.lock);
    // Resolved because recordFlush compares it with paths from /proc/self/fd, which hold no
    // symlinks. The folder must exist: canonical throws otherwise, before anything recorded is
    // dropped.
    state.cutFolder = std::filesystem::canonical(folder);
    state.flushedBytes.clear();
    state.cuts.clear();
    folder_flushes::takeFolderOnDisk(state, true);
}

std::vector<FolderFlushes::Cut> FolderFlushes::takeCuts() {
    folder_flushes::State& state = folder_flushes::state();
    std::lock_guard guard(state.lock);
    std::vector<Cut> cuts = std::move(state.cuts);
    // The closing cut carries the number the next call would get. If recording began after call 10
    // and three calls followed, the cuts are numbered 11, 12 and 13, and this one 14.
    cuts.push_back(Cut{state.calls + 1, state.onDisk});
    state.cuts.clear();
    state.cutFolder.reset();
    state.onDisk.clear();
    state.flushedBytes.clear();
    return cuts;
}

// The call count and any recording of cuts go on untouched; takeCuts is what ends a recording.
// Actions still waiting are dropped without being run.
void FolderFlushes::reset() {
    folder_flushes::State& state = folder_flushes::state();
    std::lock_guard guard(state.lock);
    state.flushed.clear();
    state.failing.reset();
    state.failEveryFolder = false;
    state.passing = 0;
    state.readOnlyAfterFailure = false;
    state.readOnly = false;
    state.linkError = 0;
    state.renameError = 0;
    state.failFileFlushes = false;
    state.fileFlushes = 0;
    state.stayInCache = false;
    state.killAt.reset();
    state.actions.clear();
}

std::set<std::filesystem::path> FolderFlushes::flushed() {
    folder_flushes::State& state = folder_flushes::state();
    std::lock_guard guard(state.lock);
    return state.flushed;
}

void FolderFlushes::failFlushOf(const std::filesystem::path& folder) {
    folder_flushes::State& state = folder_flushes::state();
    std::lock_guard guard(state.lock);
    state.failing = folder;
}

void FolderFlushes::failEveryFolder(bool fail, int passing) {
    folder_flushes::State& state = folder_flushes::state();
    std::lock_guard guard(state.lock);
    state.failEveryFolder = fail;
    state.passing = passing;
}

void FolderFlushes::readOnlyAfterFailure(bool turns) {
    folder_flushes::State& state = folder_flushes::state();
    std::lock_guard guard(state.lock);
    state.readOnlyAfterFailure = turns;
    // Cleared whichever way the switch goes, so calling this also makes the file system writable
    // again.
    state.readOnly = false;
}

void FolderFlushes::failRenames(int error) {
    folder_flushes::State& state = folder_flushes::state();
    std::lock_guard guard(state.lock);
    state.renameError = error;
}

void FolderFlushes::failFileFlushes(bool fail) {
    folder_flushes::State& state = folder_flushes::state();
    std::lock_guard guard(state.lock);
    state.failFileFlushes = fail;
}

void FolderFlushes::failLinks(int error) {
    folder_flushes::State& state = folder_flushes::state();
    std::lock_guard guard(state.lock);
    state.linkError = error;
}

void FolderFlushes::killAt(Call call) {
    folder_flushes::State& state = folder_flushes::state();
    std::lock_guard guard(state.lock);
    state.killAt = call;
}

void FolderFlushes::atCall(int nth, std::function<void()> action) {
    folder_flushes::State& state = folder_flushes::state();
    std::lock_guard guard(state.lock);
    // With 7 calls entered so far, `nth` 1 gives 8, the very next call. A second action for the
    // same number replaces the first.
    state.actions[state.calls + nth] = std::move(action);
}

std::vector<std::function<void()>> FolderFlushes::takeUnrun() {
    folder_flushes::State& state = folder_flushes::state();
    std::lock_guard guard(state.lock);
    std::vector<std::function<void()>> unrun;
    for (auto& [call, action] : state.actions) unrun.push_back(std::move(action));
    state.actions.clear();
    return unrun;
}

void FolderFlushes::stayInCache(bool stays) {
    folder_flushes::State& state = folder_flushes::state();
    std::lock_guard guard(state.lock);
    state.stayInCache = stays;
}

int FolderFlushes::fileFlushes() {
    folder_flushes::State& state = folder_flushes::state();
    std::lock_guard guard(state.lock);
    return state.fileFlushes;
}

}  // namespace lorvane::test

namespace {

// Counts a wrapped call and runs the action due at it, outside the lock: the action's own calls
// come back here.
void enterCall() {
    lorvane::test::folder_flushes::State& state = lorvane::test::folder_flushes::state();
    std::function<void()> due;
    {
        std::lock_guard guard(state.lock);
        ++state.calls;
        // Copied before the call or its action does anything, so the cut shows the disk as the
        // earlier calls left it.
        if (state.cutFolder) state.cuts.push_back(lorvane::test::FolderFlushes::Cut{state.calls, state.onDisk});
        const auto found = state.actions.find(state.calls);
        if (found == state.actions.end()) return;
        // Taken out of the map while the lock is held, so it runs once and may itself add actions.
        // The calls it makes get the next numbers: an action at call 5 that makes two calls uses 6
        // and 7, and the interrupted code goes on with 8.
        due = std::move(found->second);
        state.actions.erase(found);
    }
    due();
}

}  // namespace

// The linker's wrap option sends calls of fsync to __wrap_fsync and binds __real_fsync to the
// library's own function; the other wrapped calls work the same way.
extern "C" int __real_fsync(int fd);  // NOLINT(bugprone-reserved-identifier)

namespace {

// A flush that reached the disk, for the cuts recorded: a folder's names or a file's bytes.
void recordFlush(int fd) {
    lorvane::test::folder_flushes::State& state = lorvane::test::folder_flushes::state();
    std::lock_guard guard(state.lock);
    if (!state.cutFolder) return;
    struct stat status {};
    char target[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    // readlink adds no terminating zero, so the path is built from the returned length.
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    if (::fstat(fd, &status) != 0 || length <= 0) return;
    const std::filesystem::path path(std::string(target, static_cast<std::size_t>(length)));
    if (S_ISDIR(status.st_mode)) {
        // Only a flush of the folder itself changes what names are on disk. After a rename the old
        // names stay in the cuts until this runs.
        if (path == *state.cutFolder) lorvane::test::folder_flushes::takeFolderOnDisk(state, false);
    } else if (path.parent_path() == *state.cutFolder) {
        // Opened again to be read: a write opens its file for writing alone.
        const int reading = ::open(link.c_str(), O_RDONLY | O_CLOEXEC);
        if (reading < 0) return;
        // Only the bytes are noted here; they reach `onDisk` under a name at the folder's next
        // flush. If they cannot be read, those of the earlier flush stay.
        if (const auto bytes = lorvane::test::folder_flushes::bytesOf(reading)) state.flushedBytes[status.st_ino] = *bytes;
        ::close(reading);
    }
}

}  // namespace

extern "C" int __wrap_fsync(int fd) {  // NOLINT(bugprone-reserved-identifier)
    enterCall();
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        char target[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        if (length > 0) {
            const std::filesystem::path folder(std::string(target, static_cast<std::size_t>(length)));
            lorvane::test::folder_flushes::State& state = lorvane::test::folder_flushes::state();
            std::lock_guard guard(state.lock);
            // SIGKILL cannot be caught, so the process ends here with the folder neither recorded
            // nor flushed.
            if (state.killAt == lorvane::test::FolderFlushes::Call::folderFlush) ::kill(::getpid(), SIGKILL);
            // Counts down only while the switch is on. With `passing` 2 the first two flushes see
            // 2 and 1 and go through; the third sees 0 and fails, as do those after it.
            const bool failsNow = state.failEveryFolder && state.passing-- <= 0;
            if (failsNow || state.failing == folder) {
                state.readOnly = state.readOnlyAfterFailure;
                errno = EIO;
                return -1;
            }
            // Noted before the real flush runs: the set holds the folders whose flush was not made
            // to fail here, even when stayInCache keeps them from the disk.
            state.flushed.insert(folder);
            if (state.stayInCache) return 0;
        }
    } else {
        lorvane::test::folder_flushes::State& state = lorvane::test::folder_flushes::state();
        std::lock_guard guard(state.lock);
        // Counted before the failure below, so refused file flushes are in the number too.
        ++state.fileFlushes;
        if (state.failFileFlushes) {
            errno = EIO;
            return -1;
        }
        // Returns before recordFlush, so the recorded cuts treat these bytes as never flushed.
        if (state.stayInCache) return 0;
    }
    const int flushed = __real_fsync(fd);
    // Run only after a success, so the errno of a failed fsync reaches the caller unchanged.
    if (flushed == 0) recordFlush(fd);
    return flushed;
}

namespace {

// Whether the file system has turned read-only; errno is set when it has. Kills the process first
// when it is to die at `call`.
bool folderFlushesReadOnly(lorvane::test::FolderFlushes::Call call) {
    // Comes first, so a refused call is still counted, and an action due at it runs before the
    // process is killed or the call refused.
    enterCall();
    lorvane::test::folder_flushes::State& state = lorvane::test::folder_flushes::state();
    std::lock_guard guard(state.lock);
    if (state.killAt == call) ::kill(::getpid(), SIGKILL);
    if (!state.readOnly) return false;
    errno = EROFS;
    return true;
}

}  // namespace

extern "C" int __real_rename(const char* from, const char* to);  // NOLINT(bugprone-reserved-identifier)
extern "C" int __real_unlink(const char* path);                  // NOLINT(bugprone-reserved-identifier)
extern "C" int __real_link(const char* from, const char* to);    // NOLINT(bugprone-reserved-identifier)

extern "C" int __wrap_rename(const char* from, const char* to) {  // NOLINT(bugprone-reserved-identifier)
    if (folderFlushesReadOnly(lorvane::test::FolderFlushes::Call::rename)) return -1;
    {
        lorvane::test::folder_flushes::State& state = lorvane::test::folder_flushes::state();
        std::lock_guard guard(state.lock);
        // Looked at after the read-only check, so EROFS wins when both are set. The block ends the
        // lock before the real rename runs.
        if (state.renameError != 0) {
            errno = state.renameError;
            return -1;
        }
    }
    return __real_rename(from, to);
}

extern "C" int __wrap_unlink(const char* path) {  // NOLINT(bugprone-reserved-identifier)
    if (folderFlushesReadOnly(lorvane::test::FolderFlushes::Call::unlink)) return -1;
    return __real_unlink(path);
}

// Does not ask whether the file system is read-only: a link is refused only through `linkError`.
extern "C" int __wrap_link(const char* from, const char* to) {  // NOLINT(bugprone-reserved-identifier)
    enterCall();
    {
        lorvane::test::folder_flushes::State& state = lorvane::test::folder_flushes::state();
        std::lock_guard guard(state.lock);
        if (state.killAt == lorvane::test::FolderFlushes::Call::link) ::kill(::getpid(), SIGKILL);
        if (state.linkError != 0) {
            errno = state.linkError;
            return -1;
        }
    }
    return __real_link(from, to);
}
