// What a whole-file write killed at each of its steps leaves: the file whole (old or new) and names
// of its own beside it, which the next start removes from the folders the program writes, the sync
// folder's own included, and which the file's next write removes too. Nothing of another shape,
// nor anything of the sync folder outside the program's own, is ever taken. The kills come from
// FolderFlushes, at the system call.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <set>
#include <string>

#include "FolderFlushes.h"
#include "LorvaneCore/foundation/UUID.h"
#include "Lorvane/app/WriteLeftovers.h"
#include "Platform/AtomicFile.h"
#include "support/ScratchFolder.h"

namespace lorvane::test {
namespace write_leftovers_test {
namespace {

namespace fs = std::filesystem;
using platform::AtomicFile;

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) names.insert(fs::relative(entry.path(), folder).string());
    }
    return names;
}

std::string leftoverOf(const std::string& name) { return name + ".tmp-" + UUID::random().uuidString(); }

// Writes `bytes` over `file` in a child killed as it enters `call`.
void writeKilledAt(const fs::path& file, const std::string& bytes, FolderFlushes::Call call) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FolderFlushes::killAt(call);
        try {
            AtomicFile::write(file, bytes);
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the write went past the call";
}

class WriteLeftoversTest : public ::testing::Test {
protected:
    WriteLeftoversTest() { FolderFlushes::reset(); }
    ~WriteLeftoversTest() override { FolderFlushes::reset(); }

    ScratchFolder scratch;
};

TEST_F(WriteLeftoversTest, AKillAtEachStepLeavesTheFileWholeAndAStartTakesTheRest) {
    struct Step {
        FolderFlushes::Call call;
        const char* name;
        // What the file holds after the kill: the old bytes before the rename, the new ones after.
        const char* holds;
        std::size_t leftovers;
    };
    const Step steps[] = {
        {FolderFlushes::Call::link, "the temporary written", "old", 1},
        {FolderFlushes::Call::rename, "the previous file kept", "old", 2},
        {FolderFlushes::Call::folderFlush, "the rename made", "new", 1},
        {FolderFlushes::Call::unlink, "the folder flushed", "new", 1},
    };
    const fs::path folder = scratch.path() / "Preferences";
    const fs::path file = folder / "suite.json";
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        AtomicFile::write(file, "old");
        ASSERT_EQ(namesIn(folder), std::set<std::string>{"suite.json"});
        writeKilledAt(file, "new", step.call);
        EXPECT_EQ(ScratchFolder::read(file), step.holds);
        std::set<std::string> names = namesIn(folder);
        names.erase("suite.json");
        EXPECT_EQ(names.size(), step.leftovers);
        for (const std::string& name : names) EXPECT_TRUE(AtomicFile::isLeftoverName(name)) << name;
        // A start: every leftover goes, the file stays as the kill left it.
        EXPECT_EQ(AtomicFile::removeLeftovers(scratch.path(), std::chrono::system_clock::now() + std::chrono::hours(1)),
                  static_cast<int>(step.leftovers));
        EXPECT_EQ(namesIn(folder), std::set<std::string>{"suite.json"});
        EXPECT_EQ(ScratchFolder::read(file), step.holds);
    }
    // Five kills in five runs, then the file's own next write: it takes its leftovers with it.
    for (int kill = 0; kill < 5; ++kill) writeKilledAt(file, "new", FolderFlushes::Call::unlink);
    EXPECT_EQ(namesIn(folder).size(), 6u);
    AtomicFile::write(file, "newest");
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"suite.json"});
}

TEST_F(WriteLeftoversTest, AStartTakesOnlyTheProgramsOwnLeftovers) {
    const fs::path root = scratch.path() / "container";
    const Container container = Container::at(root);
    const fs::path sync = scratch.path() / "Sync";
    const auto plant = [](const fs::path& file) { ScratchFolder::write(file, "kept bytes"); };
    const std::set<std::string> leftovers = {
        "container/Library/Preferences/" + leftoverOf("org.lorvane.Lorvane.json"),
        "container/Library/Caches/Lorvane/Catalog/v1/" + leftoverOf("cache.json"),
        "container/Library/Caches/Lorvane/" + leftoverOf("discovery-cache-v1.json"),
        "container/Library/Application Support/Lorvane/" + leftoverOf("preferences-v1.json"),
        "container/tmp/" + leftoverOf(UUID::random().uuidString()),
        "Sync/KeyValueStore/" + leftoverOf("org.lorvane.Lorvane.json"),
        "Sync/CloudKit/iCloud.org.lorvane.Lorvane/records/" + leftoverOf("record.json"),
        "Sync/" + leftoverOf("account.json"),
    };
    const std::set<std::string> kept = {
        "container/Library/Preferences/org.lorvane.Lorvane.json",
        "container/Library/Preferences/org.lorvane.Lorvane.json.unreadable",
        "container/Library/Preferences/notes.tmp-1",
        "container/Library/Preferences/notes.tmp-" + UUID::random().uuidString() + "x",
        "container/Library/Preferences/.tmp-" + UUID::random().uuidString(),
        "container/Library/Preferences/lower.tmp-" + [] {
            std::string text = UUID::random().uuidString();
            for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return text;
        }(),
        // The user's own files in the folder they chose for sync, whatever their names.
        "Sync/" + leftoverOf("thesis.txt"),
        "Sync/Photos/" + leftoverOf("holiday.jpg"),
        "Sync/account.json",
    };
    for (const std::string& name : leftovers) plant(scratch.path() / name);
    for (const std::string& name : kept) plant(scratch.path() / name);
    // A write of this run under way: newer than the start.
    const std::string underWay = "container/Library/Preferences/" + leftoverOf("org.lorvane.Lorvane.json");
    plant(scratch.path() / underWay);
    fs::last_write_time(scratch.path() / underWay, fs::file_time_type::clock::now() + std::chrono::hours(2));

    const Date startedAt = Date::fromTimeIntervalSince1970(
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() + 3600);
    EXPECT_EQ(WriteLeftovers::removeAtStart(container, sync, startedAt), static_cast<int>(leftovers.size()));
    std::set<std::string> expected = kept;
    expected.insert(underWay);
    EXPECT_EQ(namesIn(scratch.path()), expected);
}

// A file system that refuses hard links for a reason of its own (EACCES, EIO from some FUSE file
// systems) gets a copy of the previous file instead; the copy is flushed only when it is put back.
TEST_F(WriteLeftoversTest, ALinkRefusedForAnyReasonFallsBackToACopy) {
    const fs::path file = scratch.path() / "file.json";
    AtomicFile::write(file, "old");
    for (const int error : {EACCES, EIO, EPERM}) {
        SCOPED_TRACE(error);
        FolderFlushes::failLinks(error);
        const int flushesBefore = FolderFlushes::fileFlushes();
        EXPECT_NO_THROW(AtomicFile::write(file, "new"));
        EXPECT_EQ(ScratchFolder::read(file), "new");
        EXPECT_EQ(FolderFlushes::fileFlushes() - flushesBefore, 1) << "the new file alone is flushed";
        EXPECT_EQ(namesIn(scratch.path()), std::set<std::string>{"file.json"});

        // Refused after its rename: the copy, flushed, is put back.
        FolderFlushes::failFlushOf(scratch.path());
        EXPECT_THROW(AtomicFile::write(file, "refused"), std::exception);
        EXPECT_EQ(ScratchFolder::read(file), "new");
        EXPECT_EQ(namesIn(scratch.path()), std::set<std::string>{"file.json"});
        FolderFlushes::reset();
        AtomicFile::write(file, "old");
    }
}

}  // namespace
}  // namespace write_leftovers_test
}  // namespace lorvane::test
