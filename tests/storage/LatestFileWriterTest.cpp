// The one writer of a file off the main loop: the newest document wins, a clearing leaves no file
// whatever point a write under way stood at (held there at the system call by FolderFlushes), nor
// after a power cut, and a close with a bound gives a held write up, the file whole at every cut.
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <string>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "FolderFlushes.h"
#include "Platform/LatestFileWriter.h"
#include "Platform/AtomicFile.h"
#include "support/ScratchFolder.h"

namespace lorvane::test {
namespace latest_file_writer_test {
namespace {

using platform::LatestFileWriter;

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
    return platform::AtomicFile::read(file, 1 << 20).bytes.value_or("<none>");
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

LatestFileWriter::Document document(std::string bytes) {
    return [bytes = std::move(bytes)] { return bytes; };
}

// Holds the writer's thread as it enters a wrapped call until released.
struct Hold {
    std::promise<void> reached;
    std::promise<void> released;
    std::shared_future<void> release = released.get_future().share();

    std::function<void()> action() {
        return [this] {
            reached.set_value();
            release.wait();
        };
    }
};

class LatestFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override { FolderFlushes::reset(); }
    void TearDown() override {
        FolderFlushes::takeUnrun();
        FolderFlushes::reset();
    }

    ScratchFolder scratch;
    fs::path file = scratch.path() / "Caches" / "cache.json";
};

TEST_F(LatestFileWriterTest, TheNewestDocumentStagedIsTheOneWrittenAndAFailureIsTheWaitersOnly) {
    LatestFileWriter writer(file);
    writer.waitFor(writer.stage(document("zero")));
    Hold hold;
    // A write is held at its file's flush while two more are staged.
    FolderFlushes::atCall(1, hold.action());
    const std::uint64_t first = writer.stage(document("one"));
    hold.reached.get_future().wait();
    writer.stage(document("two"));
    const std::uint64_t third = writer.stage(document("three"));
    EXPECT_TRUE(writer.pending());
    hold.released.set_value();
    writer.waitFor(third);
    writer.waitFor(first);
    EXPECT_EQ(contents(file), "three");

    const std::uint64_t failing = writer.stage([]() -> std::string { throw std::runtime_error("no bytes"); });
    EXPECT_THROW(writer.waitFor(failing), std::runtime_error);
    EXPECT_EQ(contents(file), "three");
    writer.waitFor(writer.stage(document("four")));
    EXPECT_EQ(contents(file), "four");
    EXPECT_TRUE(writer.close());
}

// Whether the thread `task` of this process sleeps in the kernel (on a lock it waits for).
bool waitsInTheKernel(pid_t task) {
    if (task == 0) return false;
    std::ifstream stat("/proc/self/task/" + std::to_string(task) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() && (line[end + 2] == 'S' || line[end + 2] == 'D');
}

// What a power cut at each point left of `name`, one line a cut: "none", its bytes, or "damaged"
// for a name whose bytes were never flushed.
std::vector<std::pair<long, std::string>> cutsOf(const std::vector<FolderFlushes::Cut>& cuts, const std::string& name) {
    std::vector<std::pair<long, std::string>> found;
    for (const FolderFlushes::Cut& cut : cuts) {
        const auto file = cut.files.find(name);
        found.emplace_back(cut.call, file == cut.files.end() ? "none" : file->second.value_or("damaged"));
    }
    return found;
}

// Each wrapped call of a write over an existing file (the temporary's flush, the link that keeps
// the old file, the rename, the folder's flush, the unlink of the old name) is a point the write
// can stand at when the clearing comes; at every one the file is gone once the held write has
// ended, with no name of the write left, and a power cut at any call after the clearing returned
// finds no file either; before it, a cut finds one of the two files whole or none. The next document
// staged lands.
TEST_F(LatestFileWriterTest, AClearingLeavesNoFileWhereverTheWriteUnderWayStandsEvenAfterAPowerCut) {
    LatestFileWriter writer(file);
    writer.waitFor(writer.stage(document("before")));
    FolderFlushes::reset();
    for (int point = 1; point <= 5; ++point) {
        SCOPED_TRACE("held at call " + std::to_string(point));
        writer.waitFor(writer.stage(document("before")));
        FolderFlushes::recordCuts(file.parent_path());
        Hold hold;
        FolderFlushes::atCall(point, hold.action());
        const std::uint64_t held = writer.stage(document("written before the clearing"));
        hold.reached.get_future().wait();
        // A clearing waits only for a landing under way: it runs beside the held write, and the
        // write goes on once the clearing has ended or waits for it.
        std::atomic<long> clearedAt = 0;
        std::atomic<pid_t> clearer = 0;
        std::thread clearing([&writer, &clearedAt, &clearer] {
            clearer = static_cast<pid_t>(::syscall(SYS_gettid));
            writer.clear();
            clearedAt = FolderFlushes::calls();
        });
        while (clearedAt == 0 && !waitsInTheKernel(clearer)) std::this_thread::yield();
        hold.released.set_value();
        clearing.join();
        try {
            writer.waitFor(held);
        } catch (const LatestFileWriter::Abandoned&) {
        }
        // Looked at once the held write has ended, with nothing staged or cleared since.
        writer.finish();
        EXPECT_FALSE(fs::exists(file)) << "the write held at call " << point << " landed after the clearing";
        EXPECT_EQ(namesIn(file.parent_path()), std::set<std::string>{}) << "a name of the write was left";
        for (const auto& [call, found] : cutsOf(FolderFlushes::takeCuts(), file.filename().string())) {
            if (call > clearedAt) {
                EXPECT_EQ(found, "none") << "a power cut at call " << call << " brings the cleared file back";
            } else {
                // The clearing's own flush may come before the call it returns at.
                EXPECT_TRUE(found == "before" || found == "written before the clearing" || found == "none")
                    << "a power cut at call " << call << " finds " << found;
            }
        }
        FolderFlushes::takeUnrun();
    }
    writer.waitFor(writer.stage(document("after")));
    EXPECT_EQ(contents(file), "after");
}

// A write whose folder flush fails puts the old file back, unless a clearing came after its
// rename: then neither the old file nor the new one is found.
TEST_F(LatestFileWriterTest, ARefusedFolderFlushAfterAClearingBringsNoFileBack) {
    LatestFileWriter writer(file);
    writer.waitFor(writer.stage(document("old")));
    Hold hold;
    // The write's calls: its file's flush, the link keeping the old file, the rename, the folder's flush.
    FolderFlushes::atCall(4, hold.action());
    const std::uint64_t held = writer.stage(document("new"));
    hold.reached.get_future().wait();
    // The clearing's own folder flush passes; the held write's fails.
    FolderFlushes::failEveryFolder(true, 1);
    writer.clear();
    hold.released.set_value();
    // Cleared: its waiter is answered at once, and the write ends on its own.
    EXPECT_THROW(writer.waitFor(held), LatestFileWriter::Abandoned);
    writer.finish();
    EXPECT_FALSE(fs::exists(file)) << "the refused write put the old file back over the clearing";
    EXPECT_EQ(namesIn(file.parent_path()), std::set<std::string>{});
}

// The same where the clearing comes after the write under way has landed, and while a document
// only waits: no file after it.
TEST_F(LatestFileWriterTest, AClearingDropsTheDocumentWaitingAndRemovesOneLanded) {
    LatestFileWriter writer(file);
    writer.waitFor(writer.stage(document("landed")));
    Hold hold;
    FolderFlushes::atCall(1, hold.action());
    writer.stage(document("under way"));
    hold.reached.get_future().wait();
    const std::uint64_t waiting = writer.stage(document("waiting"));
    writer.clear();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_THROW(writer.waitFor(waiting), LatestFileWriter::Abandoned);
    hold.released.set_value();
    EXPECT_TRUE(writer.close());
    EXPECT_FALSE(fs::exists(file)) << "a write staged before the clearing landed after it";
    EXPECT_EQ(namesIn(file.parent_path()), std::set<std::string>{});
}

// A close whose bound has passed gives the held write up at once: the file stays as the last
// write that ended left it, and the write released afterwards never lands.
TEST_F(LatestFileWriterTest, ACloseGivesAHeldWriteUpAtItsBoundAndTheWriteNeverLands) {
    auto writer = std::make_unique<LatestFileWriter>(file);
    writer->waitFor(writer->stage(document("kept")));
    Hold hold;
    FolderFlushes::atCall(1, hold.action());
    const std::uint64_t held = writer->stage(document("held"));
    hold.reached.get_future().wait();
    EXPECT_FALSE(writer->close(std::chrono::steady_clock::now()));
    EXPECT_THROW(writer->waitFor(held), LatestFileWriter::Abandoned);
    EXPECT_EQ(writer->stage(document("after the close")), 0u);
    writer.reset();
    EXPECT_EQ(contents(file), "kept");

    // The thread left alone ends its write without landing it: the next call it makes is the
    // removal of its temporary.
    std::promise<void> removing;
    FolderFlushes::atCall(1, [&removing] { removing.set_value(); });
    hold.released.set_value();
    removing.get_future().wait();
    EXPECT_EQ(contents(file), "kept");

    // Without a bound the close waits for the write under way and writes what waits.
    LatestFileWriter patient(file);
    Hold second;
    FolderFlushes::atCall(1, second.action());
    patient.stage(document("under way"));
    second.reached.get_future().wait();
    patient.stage(document("waiting"));
    std::thread release([&second] { second.released.set_value(); });
    EXPECT_TRUE(patient.close());
    release.join();
    EXPECT_EQ(contents(file), "waiting");
}

// A close whose bound passes while the write stands at each wrapped call of its write: the close
// gives up at once, and a power cut at any call until the write has ended, or after, finds the file
// whole. A write given up before its landing never lands; one already inside its landing (the
// link or the rename under way) may, whole; one that had landed stays.
TEST_F(LatestFileWriterTest, ACloseGivenUpAtEveryStepOfTheWriteLeavesTheFileWholeAfterAPowerCut) {
    struct Case {
        int point;
        std::set<std::string> found;
        std::string after;
    };
    const Case cases[] = {
        {1, {"kept"}, "kept"},
        {2, {"kept", "held"}, ""},
        {3, {"kept", "held"}, ""},
        {4, {"kept", "held"}, "held"},
        {5, {"kept", "held"}, "held"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE("held at call " + std::to_string(each.point));
        const fs::path written = file.parent_path() / ("cache-" + std::to_string(each.point) + ".json");
        auto writer = std::make_unique<LatestFileWriter>(written);
        writer->waitFor(writer->stage(document("kept")));
        FolderFlushes::recordCuts(written.parent_path());
        Hold hold;
        FolderFlushes::atCall(each.point, hold.action());
        // The document goes with the write that took it, as the thread left alone ends it.
        std::promise<void> ended;
        const std::uint64_t held = writer->stage(
            [signal = std::shared_ptr<void>(nullptr, [&ended](void*) { ended.set_value(); })] { return std::string("held"); });
        hold.reached.get_future().wait();
        EXPECT_FALSE(writer->close(std::chrono::steady_clock::now()));
        EXPECT_THROW(writer->waitFor(held), LatestFileWriter::Abandoned);
        writer.reset();
        hold.released.set_value();
        ended.get_future().wait();
        const std::string after = contents(written);
        if (!each.after.empty()) {
            EXPECT_EQ(after, each.after);
        }
        EXPECT_TRUE(after == "kept" || after == "held") << after;
        for (const auto& [call, found] : cutsOf(FolderFlushes::takeCuts(), written.filename().string())) {
            EXPECT_TRUE(each.found.contains(found)) << "a power cut at call " << call << " finds " << found;
        }
        FolderFlushes::takeUnrun();
    }
}

}  // namespace
}  // namespace latest_file_writer_test
}  // namespace lorvane::test
