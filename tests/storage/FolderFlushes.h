// The folder flushes of the storage tests' program, seen at the system call: this program is
// linked with fsync wrapped (see tests/CMakeLists.txt), so every fsync of the code under test
// passes through FolderFlushes first, which records the folders and can make their flush fail.
#pragma once

#include <filesystem>
#include <optional>
#include <set>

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
