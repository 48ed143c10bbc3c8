// A settings change the user is told was refused stays off on screen, in the document and after a
// restart when another save of the settings comes before the refusal is heard on the main loop:
// a background synced in, the import's markers, a second change by the user; and when a quit comes
// before it is heard, the later change is kept without it. Both locations, each way a write can
// fail at the system call (FolderFlushes), the disk back or not for the save between. A refused
// likes switch takes back the like it let into the outbox.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "FolderFlushes.h"
#include "LorvaneAsync/ManualBackgroundWork.h"
#include "LorvaneAsync/ManualExecutor.h"
#include "LorvaneCore/model/RatingOutbox.h"
#include "Lorvane/storage/UserData.h"
#include "Platform/defaults/Defaults.h"
#include "support/ScratchFolder.h"

namespace lorvane::test {
namespace refused_setting_test {
namespace {

namespace fs = std::filesystem;

// A way the disk refuses a write, from `refuse` until `answer`.
struct Failure {
    const char* name;
    std::function<void(const fs::path& file)> refuse;
    std::function<void(const fs::path& file)> answer;
};

const Failure failures[] = {
    {"the folder flush fails", [](const fs::path&) { FolderFlushes::failEveryFolder(true); },
     [](const fs::path&) { FolderFlushes::failEveryFolder(false); }},
    {"the file flush fails", [](const fs::path&) { FolderFlushes::failFileFlushes(true); },
     [](const fs::path&) { FolderFlushes::failFileFlushes(false); }},
    {"the rename fails on a read-only disk", [](const fs::path&) { FolderFlushes::failRenames(EROFS); },
     [](const fs::path&) { FolderFlushes::failRenames(0); }},
    {"a folder stands where the file goes", [](const fs::path& file) {
         fs::remove(file);
         ScratchFolder::write(file / "blocker", "");
     },
     [](const fs::path& file) { fs::remove_all(file); }},
};

// What saves between the user's change and the main loop hearing of its refusal: the change it
// makes to the envelope it is handed, through the road the program takes.
struct Between {
    const char* name;
    std::function<void(UserData&)> save;
    // Whether what it saved is in `envelope`.
    std::function<bool(const SettingsEnvelope&)> holds;
};

void saveMarker(UserData& data, std::optional<Date> startedAt) {
    SettingsEnvelope envelope = data.settingsEnvelope();
    envelope.libraryImportStartedAt = startedAt;
    data.writeSettingsEnvelope(envelope, [](std::exception_ptr) {});
}

const Between betweens[] = {
    {"a background synced in", [](UserData& data) { data.applySyncedBackground(AppBackground::ocean); },
     [](const SettingsEnvelope& envelope) { return envelope.settings.background == AppBackground::ocean; }},
    {"the import's start marker", [](UserData& data) { saveMarker(data, Date(7)); },
     [](const SettingsEnvelope& envelope) { return envelope.libraryImportStartedAt == Date(7); }},
    {"the import's start and end markers",
     [](UserData& data) {
         saveMarker(data, Date(7));
         SettingsEnvelope envelope = data.settingsEnvelope();
         envelope.importWelcomeDismissed = true;
         data.writeSettingsEnvelope(envelope, [](std::exception_ptr) {});
         saveMarker(data, std::nullopt);
     },
     [](const SettingsEnvelope& envelope) { return envelope.importWelcomeDismissed && !envelope.libraryImportStartedAt; }},
    {"a second change by the user",
     [](UserData& data) {
         SettingsEnvelope envelope = data.settingsEnvelope();
         envelope.settings.continuesWithStation = false;
         data.writeSettingsEnvelope(envelope);
     },
     [](const SettingsEnvelope& envelope) { return !envelope.settings.continuesWithStation; }},
};

class RefusedSettingTest : public ::testing::Test {
protected:
    RefusedSettingTest() { FolderFlushes::reset(); }
    ~RefusedSettingTest() override { FolderFlushes::reset(); }
};

// The settings of a program over a scratch folder, in a settings file or in the defaults suite,
// written off a main loop and a background work the test turns by hand.
class SettingsProgram {
public:
    explicit SettingsProgram(bool inSuite)
        : preferences_(folder_.path() / "Preferences"),
          file_(inSuite ? preferences_ / (std::string(SettingsStore::releaseBundleIdentifier) + ".json")
                        : folder_.path() / "settings" / SettingsStore::fileName),
          location_(inSuite ? SettingsStore::Location::standardDefaults()
                            : SettingsStore::Location::folder(folder_.path() / "settings")) {}

    const fs::path& file() const { return file_; }
    // Starts the program: its settings loaded, the main loop and the work not turned yet.
    UserData& start() {
        suite_.emplace(preferences_, SettingsStore::releaseBundleIdentifier);
        UserData::Environment environment;
        environment.applicationSupport = folder_.path() / "Application Support";
        environment.settings.standardDefaults = &*suite_;
        environment.settingsWork = &work;
        environment.executor = &executor;
        data_ = std::make_unique<UserData>(location_, environment);
        data_->loadSettings(false);
        return *data_;
    }
    // Runs the main loop and the work until neither has anything left.
    void run() {
        do executor.runUntilIdle();
        while (work.runWaiting() > 0);
    }
    // The program ends: the main loop does not turn again.
    void quit() {
        data_.reset();
        suite_.reset();
    }
    // What a program started anew over the folder reads.
    SettingsEnvelope restarted() const {
        platform::Defaults suite(preferences_, SettingsStore::releaseBundleIdentifier);
        UserData::Environment environment;
        environment.applicationSupport = folder_.path() / "Application Support";
        environment.settings.standardDefaults = &suite;
        UserData data(location_, environment);
        data.loadSettings(false);
        return data.settingsEnvelope();
    }

    async::ManualExecutor executor;
    async::ManualBackgroundWork work;

private:
    ScratchFolder folder_;
    fs::path preferences_;
    fs::path file_;
    SettingsStore::Location location_;
    std::optional<platform::Defaults> suite_;
    std::unique_ptr<UserData> data_;
};

TEST_F(RefusedSettingTest, ARefusedChangeStaysOffWhateverSavesBeforeItsRefusalIsHeard) {
    for (const bool inSuite : {false, true}) {
        for (const Failure& failure : failures) {
            for (const Between& between : betweens) {
                for (const bool diskBack : {true, false}) {
                    SCOPED_TRACE(std::string(inSuite ? "the defaults suite, " : "a settings file, ") + failure.name +
                                 ", " + between.name + (diskBack ? ", the disk back" : ", the disk still failing"));
                    ScratchFolder folder;
                    const fs::path preferences = folder.path() / "Preferences";
                    const fs::path file = inSuite
                                              ? preferences / (std::string(SettingsStore::releaseBundleIdentifier) + ".json")
                                              : folder.path() / "settings" / SettingsStore::fileName;
                    const SettingsStore::Location location = inSuite ? SettingsStore::Location::standardDefaults()
                                                                     : SettingsStore::Location::folder(folder.path() / "settings");
                    async::ManualExecutor executor;
                    async::ManualBackgroundWork work;
                    const auto run = [&] {
                        do executor.runUntilIdle();
                        while (work.runWaiting() > 0);
                    };
                    // What a program started over the folder reads.
                    const auto restarted = [&] {
                        platform::Defaults suite(preferences, SettingsStore::releaseBundleIdentifier);
                        UserData::Environment environment;
                        environment.applicationSupport = folder.path() / "Application Support";
                        environment.settings.standardDefaults = &suite;
                        UserData data(location, environment);
                        data.loadSettings(false);
                        return data.settingsEnvelope();
                    };
                    int told = 0;
                    {
                        platform::Defaults suite(preferences, SettingsStore::releaseBundleIdentifier);
                        UserData::Environment environment;
                        environment.applicationSupport = folder.path() / "Application Support";
                        environment.settings.standardDefaults = &suite;
                        environment.settingsWork = &work;
                        environment.executor = &executor;
                        UserData data(location, environment);
                        data.loadSettings(false);
                        // A first document stands, so that each failure meets a file to replace.
                        data.writeSettingsEnvelope(data.settingsEnvelope());
                        run();

                        failure.refuse(file);
                        SettingsEnvelope turnedOn = data.settingsEnvelope();
                        turnedOn.settings.contributesToListeningHistory = true;
                        data.writeSettingsEnvelope(turnedOn, [&told](std::exception_ptr) { ++told; });
                        // The write is refused; its answer waits for the main loop's next turn.
                        executor.runUntilIdle();
                        ASSERT_EQ(work.runWaiting(), 1u);
                        if (diskBack) failure.answer(file);
                        between.save(data);
                        run();
                        if (!diskBack) failure.answer(file);

                        EXPECT_EQ(told, 1) << "the refusal is told once";
                        EXPECT_FALSE(data.settings().contributesToListeningHistory) << "on screen";
                        EXPECT_EQ(between.holds(data.settingsEnvelope()), diskBack) << "on screen";
                        const SettingsEnvelope stored = restarted();
                        EXPECT_FALSE(stored.settings.contributesToListeningHistory) << "in the document";
                        EXPECT_EQ(between.holds(stored), diskBack) << "in the document";
                    }
                    const SettingsEnvelope after = restarted();
                    EXPECT_FALSE(after.settings.contributesToListeningHistory) << "after a restart";
                    EXPECT_EQ(between.holds(after), diskBack) << "after a restart";
                }
            }
        }
    }
}

// A quit that comes while the write of a change fails, after a later change the user made with the
// disk answering again: no main loop hears the refusal any more, yet what a restart reads is the
// later change without the refused one (or both, when the quit wrote them before any refusal).
// Both locations, each way a write can fail, and the quit at each point of the failing write.
TEST_F(RefusedSettingTest, AQuitDuringAFailingWriteKeepsTheLaterChangeWithoutTheRefusedOne) {
    // What the test does between the first change's write being queued and the quit.
    struct Moves {
        // The queued writes run, once.
        std::function<void()> runWrites;
        // The main loop turns until idle, or for the first job it holds.
        std::function<void()> turn;
        std::function<void()> turnOnce;
        // The disk answers again and the user makes the later change.
        std::function<void()> later;
        // The same, made while the first write is in its system calls; the disk answers once that
        // write has ended.
        std::function<void()> laterDuringTheWrite;
    };
    struct Point {
        const char* name;
        std::function<void(Moves&)> moves;
        // Whether the first change met the failing disk; otherwise the quit writes it too.
        bool refused;
    };
    const Point points[] = {
        {"the later change and the quit before the first write runs", [](Moves& m) { m.later(); }, false},
        {"the later change while the first write fails, the quit after it",
         [](Moves& m) { m.laterDuringTheWrite(); }, true},
        {"the later change while the first write fails, its own write held before the quit",
         [](Moves& m) {
             m.laterDuringTheWrite();
             // The later change's write begins before the first one's answer is heard.
             m.turnOnce();
             m.runWrites();
         },
         true},
        {"the later change after the first write failed, the quit before the main loop hears it",
         [](Moves& m) {
             m.runWrites();
             m.later();
         },
         true},
        {"the refusal heard after the later change, the quit before the write without it runs",
         [](Moves& m) {
             m.runWrites();
             m.later();
             m.turn();
         },
         true},
        {"the refusal heard before the later change, the quit before its write runs",
         [](Moves& m) {
             m.runWrites();
             m.turn();
             m.later();
         },
         true},
    };
    for (const bool inSuite : {false, true}) {
        for (const Failure& failure : failures) {
            for (const Point& point : points) {
                SCOPED_TRACE(std::string(inSuite ? "the defaults suite, " : "a settings file, ") + failure.name + ", " +
                             point.name);
                FolderFlushes::reset();
                SettingsProgram program(inSuite);
                UserData& data = program.start();
                // A first document stands, so that each failure meets a file to replace.
                data.writeSettingsEnvelope(data.settingsEnvelope());
                program.run();
                ASSERT_TRUE(data.settings().continuesWithStation);

                failure.refuse(program.file());
                SettingsEnvelope turnedOn = data.settingsEnvelope();
                turnedOn.settings.contributesToListeningHistory = true;
                data.writeSettingsEnvelope(turnedOn, [](std::exception_ptr) {});
                program.executor.runUntilIdle();
                ASSERT_EQ(program.work.waitingCount(), 1u);

                const auto changeLater = [&] {
                    SettingsEnvelope envelope = data.settingsEnvelope();
                    envelope.settings.continuesWithStation = false;
                    data.writeSettingsEnvelope(envelope);
                };
                Moves moves{
                    [&] { program.work.runWaiting(); },
                    [&] { program.executor.runUntilIdle(); },
                    [&] { program.executor.runOne(); },
                    [&] {
                        failure.answer(program.file());
                        changeLater();
                    },
                    [&] {
                        FolderFlushes::atCall(1, changeLater);
                        program.work.runWaiting();
                        failure.answer(program.file());
                    },
                };
                point.moves(moves);
                EXPECT_FALSE(data.settings().continuesWithStation) << "the later change is shown before the quit";
                program.quit();

                const SettingsEnvelope after = program.restarted();
                EXPECT_FALSE(after.settings.continuesWithStation) << "the later change is kept";
                EXPECT_EQ(after.settings.contributesToListeningHistory, !point.refused)
                    << (point.refused ? "the refused change stays off" : "the change no write refused is kept");
            }
        }
    }
}

// "Send future likes" turned on, its write refused, and a like queued before the refusal is heard:
// taking the switch back takes back the pending write it let in, on screen, in the document and
// after a restart, whether the main loop hears the refusal or a quit comes first.
TEST_F(RefusedSettingTest, ARefusedLikesSwitchTakesBackTheLikeItLetIn) {
    for (const bool inSuite : {false, true}) {
        for (const bool quitFirst : {false, true}) {
            SCOPED_TRACE(std::string(inSuite ? "the defaults suite" : "a settings file") +
                         (quitFirst ? ", a quit before the refusal is heard" : ", the refusal heard"));
            FolderFlushes::reset();
            SettingsProgram program(inSuite);
            UserData& data = program.start();
            data.writeSettingsEnvelope(data.settingsEnvelope());
            program.run();

            int told = 0;
            FolderFlushes::failEveryFolder(true);
            SettingsEnvelope sharing = data.settingsEnvelope();
            sharing.settings.syncLikes = true;
            data.writeSettingsEnvelope(sharing, [&told](std::exception_ptr) { ++told; });
            program.executor.runUntilIdle();
            ASSERT_EQ(program.work.runWaiting(), 1u);
            FolderFlushes::failEveryFolder(false);

            // A like, queued as the shared setting on screen allows.
            const ResourceID song{"1440857781", ResourceKind::song, ResourceOrigin::catalog};
            const std::optional<RatingMutation> like =
                RatingMutation::make(song, TrackAffinity::neutral, TrackAffinity::liked, data.settings(), Date(30));
            ASSERT_TRUE(like.has_value());
            SettingsEnvelope liked = data.settingsEnvelope();
            liked.outbox = RatingOutbox::adding(*like, liked.outbox);
            data.writeSettingsEnvelope(liked);

            if (quitFirst) {
                program.quit();
            } else {
                program.run();
                EXPECT_EQ(told, 1);
                EXPECT_FALSE(data.settings().syncLikes) << "on screen";
                EXPECT_TRUE(data.settingsEnvelope().outbox.empty()) << "on screen";
                const SettingsEnvelope stored = program.restarted();
                EXPECT_FALSE(stored.settings.syncLikes) << "in the document";
                EXPECT_TRUE(stored.outbox.empty()) << "in the document";
                program.quit();
            }
            const SettingsEnvelope after = program.restarted();
            EXPECT_FALSE(after.settings.syncLikes) << "after a restart";
            EXPECT_TRUE(after.outbox.empty()) << "after a restart";
        }
    }
}

}  // namespace
}  // namespace refused_setting_test
}  // namespace lorvane::test
