// The fsync wrapper of the storage tests' program and the state it answers from. Only this file
// and the tests touch that state; the lock is for writers on other threads.
#include "FolderFlushes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>

namespace lorvane::test {
namespace folder_flushes {
namespace {

struct State {
    std::mutex lock;
    std::set<std::filesystem::path> flushed;
    std::optional<std::filesystem::path> failing;
    bool failEveryFolder = false;
    int passing = 0;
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

}  // namespace lorvane::test

extern "C" int __real_fsync(int fd);  // NOLINT(bugprone-reserved-identifier)

extern "C" int __wrap_fsync(int fd) {  // NOLINT(bugprone-reserved-identifier)
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        char target[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        if (length > 0) {
            const std::filesystem::path folder(std::string(target, static_cast<std::size_t>(length)));
            lorvane::test::folder_flushes::State& state = lorvane::test::folder_flushes::state();
            std::lock_guard guard(state.lock);
            const bool failsNow = state.failEveryFolder && state.passing-- <= 0;
            if (failsNow || state.failing == folder) {
                errno = EIO;
                return -1;
            }
            state.flushed.insert(folder);
        }
    }
    return __real_fsync(fd);
}
