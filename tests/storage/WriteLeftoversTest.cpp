// What a whole-file write killed at each of its steps leaves: the file whole (old or new) and names
// of its own beside it, which the next start removes from the folders the program writes, the sync
// folder's own included, and which the file's next write removes too. Nothing of another shape,
// nor anything of the sync folder outside the program's own, is ever taken, nor any name a write
// of the running program still needs, however the start's sweep meets it. The kills, and the
// steps laid inside a write, come from FolderFlushes, at the system call; the walks are counted
// by FolderListings.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FolderFlushes.h"
#include "FolderListings.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "Lorvane/app/AppModel.h"
#include "Lorvane/app/WriteLeftovers.h"
#include "Platform/AtomicFile.h"
#include "support/RunOnEventLoop.h"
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

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

Date dateOf(std::chrono::system_clock::time_point time) {
    return Date::fromTimeIntervalSince1970(std::chrono::duration<double>(time.time_since_epoch()).count());
}

// What one seed's round of the race came to: its writes, and what went wrong, if anything.
struct Round {
    int writes = 0;
    std::vector<std::string> wrong;
};

// One round of the race: some files of the container, most of them there before with bytes
// days old, written again; the start's sweep and every write but the first begin as the seed
// picks, inside a write under way. In most rounds every folder flush fails, so every write must
// be refused and leave its file as it was; in the others every write must hold. Nothing of the
// round is an earlier run's, so the sweep must take nothing, and the writes leave no names.
Round raceRound(unsigned seed, const fs::path& place) {
    std::mt19937 random(seed);
    const auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    const Container container = Container::at(place / "container");
    std::vector<fs::path> files = {
        container.preferences / "org.lorvane.Lorvane.json",
        container.applicationSupport / "Lorvane" / "preferences-v1.json",
        container.caches / "Lorvane" / "discovery-cache-v1.json",
        container.caches / "Lorvane" / "Catalog" / "v1" / "cache.json",
        // An upload's payload: a new name each time.
        container.temporary / UUID::random().uuidString(),
    };
    std::shuffle(files.begin(), files.end(), random);
    files.resize(1 + pick(files.size()));
    struct Write {
        fs::path file;
        std::optional<std::string> held;  // before the round
        bool refused = false;
    };
    std::vector<Write> writes;
    const auto now = fs::file_time_type::clock::now();
    for (const fs::path& file : files) {
        Write write{file, std::nullopt};
        if (file.parent_path() != container.temporary && pick(4) != 0) {
            write.held = "old " + file.filename().string();
            ScratchFolder::write(file, *write.held);
            fs::last_write_time(file, now - std::chrono::hours(1 + pick(24 * 30)));
        }
        writes.push_back(std::move(write));
    }
    const bool failing = pick(4) != 0;
    const bool copies = pick(5) == 0;
    const Date startedAt = dateOf(std::chrono::system_clock::now());

    int swept = 0;
    const auto run = [](Write& write) {
        try {
            AtomicFile::write(write.file, "new");
        } catch (const std::exception&) {
            write.refused = true;
        }
    };
    FolderFlushes::reset();
    FolderFlushes::stayInCache(true);
    FolderFlushes::failEveryFolder(failing);
    if (copies) FolderFlushes::failLinks(EPERM);
    // A write makes four to six of the calls counted before its end.
    std::vector<int> points(6 * writes.size());
    std::iota(points.begin(), points.end(), 1);
    std::shuffle(points.begin(), points.end(), random);
    FolderFlushes::atCall(points[0],
                          [&] { swept += WriteLeftovers::removeAtStart(container, std::nullopt, startedAt); });
    for (std::size_t i = 1; i < writes.size(); ++i) {
        FolderFlushes::atCall(points[i], [&run, &writes, i] { run(writes[i]); });
    }
    run(writes[0]);
    for (const auto& action : FolderFlushes::takeUnrun()) action();
    FolderFlushes::reset();

    Round round;
    round.writes = static_cast<int>(writes.size());
    const std::string where = "seed " + std::to_string(seed) + (failing ? ", folder flushes failing" : "") +
                              (copies ? ", links refused" : "") + ": ";
    for (const Write& write : writes) {
        const std::string name = fs::relative(write.file, place).string();
        if (write.refused != failing) {
            round.wrong.push_back(where + name + (failing ? " kept, not refused" : " refused"));
        }
        const std::optional<std::string> holds =
            fs::exists(write.file) ? std::optional(ScratchFolder::read(write.file)) : std::nullopt;
        const std::optional<std::string> expected = failing ? write.held : std::optional<std::string>("new");
        if (holds != expected) round.wrong.push_back(where + name + " holds " + holds.value_or("nothing"));
    }
    if (swept != 0) {
        round.wrong.push_back(where + "the sweep took " + std::to_string(swept) + " names of writes under way");
    }
    for (const auto& entry : fs::recursive_directory_iterator(place)) {
        if (AtomicFile::isLeftoverName(entry.path().filename().string())) {
            round.wrong.push_back(where + fs::relative(entry.path(), place).string() + " left behind");
        }
    }
    fs::remove_all(place);
    return round;
}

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

// Both owners of leftovers, through the start's one walk: the writes' names in every folder the
// program writes, the uploads' payload files at the top of the temporary folder. The start comes
// an hour after the names were made, so each name's age is its mtime, `written` seconds from the
// start; within a minute of the start a name may still be a write of this run's.
TEST_F(WriteLeftoversTest, AStartTakesOnlyTheProgramsOwnLeftoversOlderThanItself) {
    const fs::path root = scratch.path() / "container";
    const Container container = Container::at(root);
    const fs::path sync = scratch.path() / "Sync";
    const auto payload = [] { return "container/tmp/" + UUID::random().uuidString(); };
    struct Case {
        std::string path;
        int written;
        bool removed;
        std::string bytes = "kept bytes";
        fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    };
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    const std::string support = "container/Library/Application Support/";
    const Case cases[] = {
        // Left by writes of earlier runs, in the program's own folders.
        {"container/Library/Preferences/" + leftoverOf("org.lorvane.Lorvane.json"), -3600, true},
        {"container/Library/Caches/Lorvane/Catalog/v1/" + leftoverOf("cache.json"), -3600, true},
        {"container/Library/Caches/Lorvane/" + leftoverOf("discovery-cache-v1.json"), -3600, true},
        {"container/Library/Application Support/Lorvane/" + leftoverOf("preferences-v1.json"), -3600, true},
        // The storage marker's temporary, beside the marker; and one an earlier Lorvane's start
        // left, killed before it finished (its own name, still its owner's alone, the start of
        // the marker's text or nothing).
        {support + leftoverOf(".lorvane-structure-v1"), -3600, true},
        {support + ".lorvane-structure-v1.a8Zq0P", -3600, true, "lorvane.struc", ownerOnly},
        {support + ".lorvane-structure-v1.Kk3pQ9", -3600, true, "", ownerOnly},
        {"container/tmp/" + leftoverOf(UUID::random().uuidString()), -3600, true},
        {"container/tmp/Nested/" + leftoverOf("file.json"), -3600, true},
        {"Sync/KeyValueStore/" + leftoverOf("org.lorvane.Lorvane.json"), -3600, true},
        {"Sync/CloudKit/iCloud.org.lorvane.Lorvane/records/" + leftoverOf("record.json"), -3600, true},
        {"Sync/" + leftoverOf("account.json"), -3600, true},
        // Left by uploads of earlier runs: payloads at the temporary folder's top.
        {payload(), -3600, true},
        {payload(), -90, true},
        // Under way, or too near the start to tell.
        {payload(), -30, false},
        {payload(), 0, false},
        {payload(), 5, false},
        {"container/Library/Preferences/" + leftoverOf("org.lorvane.Lorvane.json"), -30, false},
        {"container/Library/Preferences/" + leftoverOf("org.lorvane.Lorvane.json"), 7200, false},
        // Not a name either owner gives, or not where it gives it.
        {"container/Library/Preferences/org.lorvane.Lorvane.json", -3600, false},
        {"container/Library/Preferences/org.lorvane.Lorvane.json.unreadable", -3600, false},
        {"container/Library/Preferences/notes.tmp-1", -3600, false},
        {"container/Library/Preferences/notes.tmp-" + UUID::random().uuidString() + "x", -3600, false},
        {"container/Library/Preferences/.tmp-" + UUID::random().uuidString(), -3600, false},
        {"container/Library/Preferences/lower.tmp-" + lowered(UUID::random().uuidString()), -3600, false},
        {"container/Library/Preferences/" + UUID::random().uuidString(), -3600, false},
        {"container/tmp/Nested/" + UUID::random().uuidString(), -3600, false},
        {"container/tmp/" + lowered(UUID::random().uuidString()), -3600, false},
        {payload() + ".json", -3600, false},
        {"container/tmp/notes.txt", -3600, false},
        {support + ".lorvane-structure-v1.Q0rT7m", -30, false, "lorvane.struc", ownerOnly},
        {support + ".lorvane-structure-v1", -3600, false},
        {support + ".lorvane-structure-v1.a8Zq0", -3600, false, "lorvane.struc", ownerOnly},
        {support + ".lorvane-structure-v1.a8Z-0P", -3600, false, "lorvane.struc", ownerOnly},
        {support + "Lorvane/.lorvane-structure-v1.a8Zq0P", -3600, false, "lorvane.struc", ownerOnly},
        // A user's files of a temporary's length: a copy of the marker, anything else, or a file
        // made as the user makes files.
        {support + ".lorvane-structure-v1.backup", -3600, false, "lorvane.structure=1\n"},
        {support + ".lorvane-structure-v1.notes1", -3600, false, "my notes", ownerOnly},
        {support + ".lorvane-structure-v1.copy01", -3600, false, "lorvane.structure=1\nmore", ownerOnly},
        {support + ".lorvane-structure-v1.empty1", -3600, false, ""},
        // The user's own files in the folder they chose for sync, whatever their names.
        {"Sync/" + leftoverOf("thesis.txt"), -3600, false},
        {"Sync/Photos/" + leftoverOf("holiday.jpg"), -3600, false},
        {"Sync/" + UUID::random().uuidString(), -3600, false},
        {"Sync/account.json", -3600, false},
    };
    const std::chrono::system_clock::time_point start = std::chrono::system_clock::now() + std::chrono::hours(1);
    for (const Case& c : cases) {
        ScratchFolder::write(scratch.path() / c.path, c.bytes);
        fs::permissions(scratch.path() / c.path, c.mode);
        fs::last_write_time(scratch.path() / c.path,
                            fs::file_time_type::clock::from_sys(start + std::chrono::seconds(c.written)));
    }
    // A folder with a payload's name is not a payload.
    const fs::path folder = scratch.path() / payload();
    fs::create_directories(folder);

    const int removed =
        static_cast<int>(std::count_if(std::begin(cases), std::end(cases), [](const Case& c) { return c.removed; }));
    EXPECT_EQ(WriteLeftovers::removeAtStart(container, sync, dateOf(start)), removed);
    for (const Case& c : cases) {
        EXPECT_EQ(!fs::exists(scratch.path() / c.path), c.removed) << c.path << " at " << c.written;
    }
    EXPECT_TRUE(fs::is_directory(folder));
    const fs::path missing = scratch.path() / "missing";
    EXPECT_EQ(WriteLeftovers::removeAtStart(Container::at(missing), missing, dateOf(start)), 0);
}

// A name linked since the start stays, however old the bytes it names: it is the file a write of
// this run keeps until its folder is flushed, or an upload's payload written as a link.
TEST_F(WriteLeftoversTest, ANameLinkedSinceTheStartStaysHoweverOldItsBytes) {
    const Container container = Container::at(scratch.path() / "container");
    const fs::path old = container.preferences / "org.lorvane.Lorvane.json";
    ScratchFolder::write(old, "old bytes");
    fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(24 * 30));
    const std::chrono::system_clock::time_point start = std::chrono::system_clock::now();
    const fs::path linked[] = {
        container.preferences / leftoverOf("org.lorvane.Lorvane.json"),
        container.temporary / UUID::random().uuidString(),
    };
    for (const fs::path& name : linked) {
        fs::create_directories(name.parent_path());
        fs::create_hard_link(old, name);
    }
    EXPECT_EQ(WriteLeftovers::removeAtStart(container, std::nullopt, dateOf(start)), 0);
    for (const fs::path& name : linked) EXPECT_TRUE(fs::exists(name)) << name;
}

// The start's sweep laid inside writes whose folder flush fails: a write refused must leave the
// file as it was, and it can do so only while the name that keeps the replaced file is there.
// Several writes of different files are under way at once, each begun at a point the seed picks
// inside another, and the sweep passes at such a point too: the same steps at every run of a seed.
TEST_F(WriteLeftoversTest, TheStartsSweepRacingRefusedWritesNeverTakesTheFilesTheyKeep) {
    // Seeds 0 to 999 unless told: LORVANE_TEST_SEED replays one, LORVANE_TEST_SEEDS sets how many run.
    const char* one = std::getenv("LORVANE_TEST_SEED");
    const char* many = std::getenv("LORVANE_TEST_SEEDS");
    const unsigned first = one ? static_cast<unsigned>(std::stoul(one)) : 0;
    const unsigned count = one ? 1 : many ? static_cast<unsigned>(std::stoul(many)) : 1000;
    std::vector<std::string> wrong;
    int writes = 0;
    int wrongSeeds = 0;
    for (unsigned seed = first; seed < first + count; ++seed) {
        const Round round = raceRound(seed, scratch.path() / ("seed-" + std::to_string(seed)));
        writes += round.writes;
        if (!round.wrong.empty()) ++wrongSeeds;
        for (const std::string& fault : round.wrong) {
            if (wrong.size() < 20) wrong.push_back(fault);
        }
    }
    std::printf("%u seeds from %u, %d writes: %d seeds wrong\n", count, first, writes, wrongSeeds);
    EXPECT_EQ(wrongSeeds, 0);
    for (const std::string& fault : wrong) ADD_FAILURE() << fault;
}

// The start walks the temporary folder once, and off the main loop: both owners' leftovers go in
// the one walk.
TEST_F(WriteLeftoversTest, TheStartWalksTheTemporaryFolderOnceOffTheMainLoop) {
    const std::chrono::system_clock::time_point start = std::chrono::system_clock::now() + std::chrono::hours(1);
    ManualWallClock wallClock(dateOf(start));
    auto log = std::make_shared<RecordingLogSink>();
    AppModel::Environment environment;
    environment.dataHome = scratch.path();
    environment.logSink = log;
    environment.wallClock = &wallClock;
    AppModel model(std::move(environment));
    const Container& container = model.container();
    const fs::path upload = container.temporary / UUID::random().uuidString();
    const fs::path write = container.preferences / leftoverOf("org.lorvane.Lorvane.json");
    const fs::path inFlight = container.temporary / UUID::random().uuidString();
    for (const fs::path& file : {upload, write, inFlight}) ScratchFolder::write(file, "{}");
    fs::last_write_time(inFlight, fs::file_time_type::clock::from_sys(start + std::chrono::minutes(1)));

    FolderListings::reset();
    lorvane::testing::runOnEventLoop(model.executor(), model.start());
    const auto swept = [&] {
        for (const std::string& message : log->messages()) {
            if (message.find("names left by interrupted writes") != std::string::npos) return true;
        }
        return false;
    };
    ASSERT_TRUE(lorvane::testing::spinUntil(swept));
    EXPECT_FALSE(fs::exists(upload));
    EXPECT_FALSE(fs::exists(write));
    EXPECT_TRUE(fs::exists(inFlight));
    const fs::path temporary = fs::canonical(container.temporary);
    EXPECT_EQ(FolderListings::of(temporary), 1);
    EXPECT_EQ(FolderListings::of(temporary, std::this_thread::get_id()), 0) << "walked on the main loop";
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
