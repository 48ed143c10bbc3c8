// The folder flushes of the storage tests' program, seen at the system call: this program is
// linked with fsync, rename, unlink and link wrapped (see tests/CMakeLists.txt), so those calls of
// the code under test pass through FolderFlushes first, which records the folders flushed and
// can make their flush fail, can make the other calls fail as a disk gone bad does, can run a
// test's own step as the code under test enters one of them, and can say what a power cut at each
// of them would leave on disk.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace lorvane::test {

class FolderFlushes {
public:
    // Forgets the folders flushed so far and lets every flush through again.
    static void reset();
    static std::set<std::filesystem::path> flushed();
    // The flush of this one folder fails with EIO from now on.
    static void failFlushOf(const std::filesystem::path& folder);
    // While true, the flush of every folder fails with EIO, after the first `passing` of them;
    // files still flush.
    static void failEveryFolder(bool fail, int passing = 0);
    // While true, a failed folder flush turns the file system read-only, as a journalled one does
    // after an I/O error: from then on every rename and unlink fails with EROFS.
    static void readOnlyAfterFailure(bool turns);
    // Every link fails with `error` from now on; 0 lets them through again.
    static void failLinks(int error);
    // Every rename fails with `error` from now on; 0 lets them through again.
    static void failRenames(int error);
    // While true, the flush of every file (not folder) fails with EIO.
    static void failFileFlushes(bool fail);
    // Flushes of files (not folders) so far.
    static int fileFlushes();
    // While true, a flush that does not fail answers at once without reaching the disk: for a
    // test that writes thousands of files and reads only what a restart would find by name.
    static void stayInCache(bool stays);
    // The calls a process can be killed at, as a kill -9 or a power cut meets it.
    enum class Call { link, rename, folderFlush, unlink };
    // The process kills itself (SIGKILL) as it enters the first `call` from now on.
    static void killAt(Call call);
    // Runs `action` on the calling thread as it enters the `nth` call of those wrapped (fsync,
    // rename, unlink, link) from now on, before that call goes on; the calls the action makes
    // count too, so one action can run inside another. This is how a test lays another step
    // inside a write at a point of its choosing, the same at every run.
    static void atCall(int nth, std::function<void()> action);
    // The actions not run yet, in the order of their calls; they will not run.
    static std::vector<std::function<void()>> takeUnrun();
    // The wrapped calls entered so far.
    static long calls();

    // What a power cut leaves of one folder, by the strictest rule a disk keeps: the names the
    // folder's last flush held, each with the bytes its file's last flush held (none when it was
    // never flushed); nothing else reaches the disk.
    struct Cut {
        // The cut came as this wrapped call was entered (before it ran); the last cut is one after
        // every call so far.
        long call = 0;
        std::map<std::string, std::optional<std::string>> files;
    };
    // From now on a cut is recorded as each wrapped call is entered, for `folder`; what the folder
    // holds now counts as on disk.
    static void recordCuts(const std::filesystem::path& folder);
    // The cuts recorded, then one for now; recording ends.
    static std::vector<Cut> takeCuts();
};

// Folder flushes fail for as long as it lives.
class FailingFolderFlushes {
public:
    FailingFolderFlushes() { FolderFlushes::failEveryFolder(true); }
    ~FailingFolderFlushes() { FolderFlushes::failEveryFolder(false); }
    FailingFolderFlushes(const FailingFolderFlushes&) = delete;
    FailingFolderFlushes& operator=(const FailingFolderFlushes&) = delete;
};

}  // namespace lorvane::test
