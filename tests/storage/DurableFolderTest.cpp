// The folders that the file writers make survive a power cut: each new folder is flushed into the
// folder that holds it before the write returns, and a flush that fails fails the write. The
// flushes are seen at the system call: this test program is linked with fsync wrapped (see
// tests/CMakeLists.txt), so every fsync of the code under test passes through here first.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <mutex>
#include <optional>
#include <set>

#include "Lorvane/storage/LocalStore.h"
#include "Platform/AtomicFile.h"
#include "Platform/FileSystemError.h"
#include "Platform/cloud/CloudDatabase.h"
#include "support/ScratchFolder.h"

namespace {

// The folders flushed so far, and one whose flush fails with EIO. Only this wrapper and the test
// below touch them; the lock is for writers on other threads.
struct FolderFlushes {
    std::mutex lock;
    std::set<std::filesystem::path> flushed;
    std::optional<std::filesystem::path> failing;
};

FolderFlushes& folderFlushes() {
    static FolderFlushes flushes;
    return flushes;
}

}  // namespace

extern "C" int __real_fsync(int fd);  // NOLINT(bugprone-reserved-identifier)

extern "C" int __wrap_fsync(int fd) {  // NOLINT(bugprone-reserved-identifier)
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        char target[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        if (length > 0) {
            const std::filesystem::path folder(std::string(target, static_cast<std::size_t>(length)));
            FolderFlushes& flushes = folderFlushes();
            std::lock_guard guard(flushes.lock);
            if (flushes.failing == folder) {
                errno = EIO;
                return -1;
            }
            flushes.flushed.insert(folder);
        }
    }
    return __real_fsync(fd);
}

namespace lorvane::test {
namespace durable_folder_test {
namespace {

namespace fs = std::filesystem;

struct Writer {
    const char* name;
    // Writes into `folder`, which does not exist yet, nor its parent.
    std::function<void(const fs::path& folder)> write;
};

const Writer writers[] = {
    {"a replaced file", [](const fs::path& folder) { platform::AtomicFile::write(folder / "file.json", "{}"); }},
    {"the local store", [](const fs::path& folder) { LocalStore store(LocalStore::Location::folder(folder)); }},
    {"a cloud record",
     [](const fs::path& folder) {
         platform::CloudDatabase(folder.parent_path()).save({"T", folder.filename().string(), std::nullopt, {}, {}});
     }},
};

class DurableFolderTest : public ::testing::Test {
protected:
    DurableFolderTest() { reset(); }
    ~DurableFolderTest() override { reset(); }

    static void reset() {
        std::lock_guard guard(folderFlushes().lock);
        folderFlushes().flushed.clear();
        folderFlushes().failing.reset();
    }
    static std::set<fs::path> flushed() {
        std::lock_guard guard(folderFlushes().lock);
        return folderFlushes().flushed;
    }
    static void failFlushOf(const fs::path& folder) {
        std::lock_guard guard(folderFlushes().lock);
        folderFlushes().failing = folder;
    }

    ScratchFolder scratch;
};

TEST_F(DurableFolderTest, EveryNewFolderIsFlushedIntoItsParent) {
    for (const Writer& writer : writers) {
        reset();
        const fs::path top = scratch.path() / writer.name;
        const fs::path folder = top / "Library" / "Data";
        writer.write(folder);
        ASSERT_TRUE(fs::is_directory(folder)) << writer.name;
        const std::set<fs::path> done = flushed();
        for (const fs::path& made : {top, top / "Library", folder}) {
            EXPECT_TRUE(done.count(made.parent_path())) << writer.name << ": " << made << " was not flushed";
        }
    }
}

TEST_F(DurableFolderTest, AFolderThatCannotBeFlushedFailsTheWrite) {
    for (const Writer& writer : writers) {
        const fs::path top = scratch.path() / writer.name;
        failFlushOf(top);
        try {
            writer.write(top / "Library" / "Data");
            ADD_FAILURE() << writer.name << ": no failure";
        } catch (const platform::FileSystemError& error) {
            EXPECT_EQ(error.errorCode(), std::errc::io_error) << writer.name;
        }
    }
    // After the rename too: the file holds the new bytes, but the write that cannot make them
    // last says so.
    const fs::path file = scratch.path() / "file.json";
    platform::AtomicFile::write(file, "old");
    failFlushOf(scratch.path());
    EXPECT_THROW(platform::AtomicFile::write(file, "new"), platform::FileSystemError);
}

}  // namespace
}  // namespace durable_folder_test
}  // namespace lorvane::test
