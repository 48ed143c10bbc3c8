// The leftover walk over POSIX calls: the change time of a name is not something std::filesystem
// reports, and the age rule needs it.
#include "Platform/LeftoverSweep.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace lorvane::platform {

namespace {

std::chrono::system_clock::time_point timeOf(const timespec& stamp) {
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(stamp.tv_sec) + std::chrono::nanoseconds(stamp.tv_nsec)));
}

// Opens `name` in the folder open as `at` (or the path itself, with AT_FDCWD) as a listing; a
// symbolic link in its place is not followed. None when it cannot be opened.
DIR* listingOf(int at, const char* name, bool followLink) {
    const int descriptor = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (descriptor < 0) return nullptr;
    DIR* listing = ::fdopendir(descriptor);
    if (listing == nullptr) ::close(descriptor);
    return listing;
}

// The walk of one open folder; each name is read just before it is judged, so that a name made
// meanwhile is judged by what it is then.
int removeIn(DIR* listing, const std::filesystem::path& folder, std::chrono::system_clock::time_point newest,
             LeftoverSweep::Reach reach, const LeftoverSweep::Chosen& chosen) {
    const int at = ::dirfd(listing);
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat status {};
        if (::fstatat(at, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        const std::filesystem::path path = folder / name;
        if (S_ISDIR(status.st_mode)) {
            if (reach == LeftoverSweep::Reach::folderAlone) continue;
            if (DIR* inner = listingOf(at, name.c_str(), false)) {
                removed += removeIn(inner, path, newest, reach, chosen);
                ::closedir(inner);
            }
            continue;
        }
        if (!S_ISREG(status.st_mode) || !chosen(path)) continue;
        // Age is the later of the content's last change and the name's. A write keeps the file it
        // replaces under a hard link, which carries that file's old mtime, but the link sets the
        // inode's ctime, which no program can set back and no copy or sync client carries over:
        // a name a write of this run made is never older than the start (but for the coarse
        // clock, which the margin covers), however old its bytes. By mtime alone the sweep took
        // such a kept name, and the write, when its folder flush then failed, could not put the
        // old file back, and stood where it should have been refused.
        // Holding every write back until the sweep has passed its folder would answer only for
        // this program's writers, which are many and on threads of their own, and not for the
        // names of another machine's write that a sync client brings into the sync folder's
        // own folders; the age rule answers for both, here, in one place.
        if (std::max(timeOf(status.st_mtim), timeOf(status.st_ctim)) >= newest) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace

int LeftoverSweep::remove(const std::filesystem::path& folder, std::chrono::system_clock::time_point before,
                          Reach reach, const Chosen& chosen) {
    DIR* listing = listingOf(AT_FDCWD, folder.c_str(), true);
    if (listing == nullptr) return 0;
    const int removed = removeIn(listing, folder, before - clockMargin, reach, chosen);
    ::closedir(listing);
    return removed;
}

}  // namespace lorvane::platform
