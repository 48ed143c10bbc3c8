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

struct State {
    std::mutex lock;
    std::set<std::filesystem::path> flushed;
    std::optional<std::filesystem::path> failing;
    bool failEveryFolder = false;
    int passing = 0;
    bool readOnlyAfterFailure = false;
    bool readOnly = false;
    int linkError = 0;
    int renameError = 0;
    bool failFileFlushes = false;
    int fileFlushes = 0;
    bool stayInCache = false;
    std::optional<FolderFlushes::Call> killAt;
    // The wrapped calls entered so far, and the actions due at some of them.
    long calls = 0;
    std::map<long, std::function<void()>> actions;
};

State& state() {
    static State shared;
    return shared;
}

}  // namespace
}  // namespace folder_flushes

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
        const auto found = state.actions.find(++state.calls);
        if (found == state.actions.end()) return;
        due = std::move(found->second);
        state.actions.erase(found);
    }
    due();
}

}  // namespace

extern "C" int __real_fsync(int fd);  // NOLINT(bugprone-reserved-identifier)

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
            if (state.killAt == lorvane::test::FolderFlushes::Call::folderFlush) ::kill(::getpid(), SIGKILL);
            const bool failsNow = state.failEveryFolder && state.passing-- <= 0;
            if (failsNow || state.failing == folder) {
                state.readOnly = state.readOnlyAfterFailure;
                errno = EIO;
                return -1;
            }
            state.flushed.insert(folder);
            if (state.stayInCache) return 0;
        }
    } else {
        lorvane::test::folder_flushes::State& state = lorvane::test::folder_flushes::state();
        std::lock_guard guard(state.lock);
        ++state.fileFlushes;
        if (state.failFileFlushes) {
            errno = EIO;
            return -1;
        }
        if (state.stayInCache) return 0;
    }
    return __real_fsync(fd);
}

namespace {

// Whether the file system has turned read-only; errno is set when it has. Kills the process first
// when it is to die at `call`.
bool folderFlushesReadOnly(lorvane::test::FolderFlushes::Call call) {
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
