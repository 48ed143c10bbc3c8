// The opendir and fdopendir of the storage tests' program: each records the folder it opens and
// the thread, then hands on to the next definition (the sanitizer's or the C library's).
#include "FolderListings.h"

#include <dirent.h>
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace lorvane::test {
namespace folder_listings {
namespace {

struct State {
    std::mutex lock;
    // One entry for each recorded open, so a folder opened three times is there three times; the
    // thread is the one that made the call.
    std::vector<std::pair<std::filesystem::path, std::thread::id>> listings;
};

// Built on the first call, so a folder opened while another file's globals are still being
// constructed finds the list ready.
State& state() {
    static State shared;
    return shared;
}

}  // namespace

void record(const std::filesystem::path& folder) {
    State& shared = state();
    std::lock_guard guard(shared.lock);
    shared.listings.emplace_back(folder, std::this_thread::get_id());
}

}  // namespace folder_listings

void FolderListings::reset() {
    folder_listings::State& state = folder_listings::state();
    std::lock_guard guard(state.lock);
    state.listings.clear();
}

// Compares with the resolved path that was recorded: a folder opened through a symlink /tmp/link
// to /tmp/a counts under /tmp/a, and asking for /tmp/link gives 0.
int FolderListings::of(const std::filesystem::path& folder) {
    folder_listings::State& state = folder_listings::state();
    std::lock_guard guard(state.lock);
    return static_cast<int>(std::count_if(state.listings.begin(), state.listings.end(),
                                          [&](const auto& listing) { return listing.first == folder; }));
}

// A thread's id may be reused once it has ended, so a count is one thread's own only if no later
// thread took its id since the reset.
int FolderListings::of(const std::filesystem::path& folder, std::thread::id thread) {
    folder_listings::State& state = folder_listings::state();
    std::lock_guard guard(state.lock);
    return static_cast<int>(std::count_if(state.listings.begin(), state.listings.end(), [&](const auto& listing) {
        return listing.first == folder && listing.second == thread;
    }));
}

}  // namespace lorvane::test

extern "C" DIR* opendir(const char* name) {
    using Open = DIR* (*)(const char*);
    // RTLD_NEXT skips this definition; calling opendir by name here would recurse without end.
    static const auto next = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "opendir"));
    DIR* listing = next(name);
    // An open that failed is not counted, and the caller gets its null unchanged.
    if (listing != nullptr) {
        char resolved[PATH_MAX];
        if (::realpath(name, resolved) != nullptr) lorvane::test::folder_listings::record(resolved);
    }
    return listing;
}

extern "C" DIR* fdopendir(int fd) {
    using Open = DIR* (*)(int);
    static const auto next = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "fdopendir"));
    DIR* listing = next(fd);
    if (listing != nullptr) {
        char target[PATH_MAX];
        // There is only a descriptor here, so the folder's path is read from its link: descriptor
        // 7 gives /proc/self/fd/7.
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        // readlink writes no terminating null, so the string is cut by the returned length; on
        // failure (-1) nothing is recorded and the stream is still returned.
        if (length > 0) lorvane::test::folder_listings::record(std::string(target, static_cast<std::size_t>(length)));
    }
    return listing;
}
