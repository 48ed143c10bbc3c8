// The folders that the file writers make survive a power cut: each new folder is flushed into the
// folder that holds it before the write returns, and a flush that fails fails the write. The
// flushes are seen at the system call, through FolderFlushes.
#include <gtest/gtest.h>

#include <functional>

#include "FolderFlushes.h"
#include "Lorvane/storage/LocalStore.h"
#include "Platform/AtomicFile.h"
#include "Platform/FileSystemError.h"
#include "Platform/cloud/CloudDatabase.h"
#include "support/ScratchFolder.h"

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

    static void reset() { FolderFlushes::reset(); }
    static std::set<fs::path> flushed() { return FolderFlushes::flushed(); }
    static void failFlushOf(const fs::path& folder) { FolderFlushes::failFlushOf(folder); }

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
    // After the rename too: the write that cannot make the new bytes last puts the old file back
    // before it says so, and a file that was not there before is not there after.
    const fs::path file = scratch.path() / "file.json";
    platform::AtomicFile::write(file, "old");
    failFlushOf(scratch.path());
    EXPECT_THROW(platform::AtomicFile::write(file, "new"), platform::FileSystemError);
    EXPECT_EQ(ScratchFolder::read(file), "old");
    EXPECT_THROW(platform::AtomicFile::write(scratch.path() / "new.json", "new"), platform::FileSystemError);
    EXPECT_FALSE(fs::exists(scratch.path() / "new.json"));
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(scratch.path())) names.insert(entry.path().filename().string());
    EXPECT_EQ(names.count("file.json"), 1u);
    EXPECT_EQ(names.size(), 1u + std::size(writers)) << "no name of the refused writes is left behind";
}

}  // namespace
}  // namespace durable_folder_test
}  // namespace lorvane::test
