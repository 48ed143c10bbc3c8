// A settings change the user is told was refused stays off on screen, in the document and after a
// restart when another save of the settings comes before the refusal is heard on the main loop:
// a background synced in, the import's markers, a second change by the user. Both locations, each
// way a write can fail at the system call (FolderFlushes), the disk back or not for the save between.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "FolderFlushes.h"
#include "LorvaneAsync/ManualBackgroundWork.h"
#include "LorvaneAsync/ManualExecutor.h"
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

}  // namespace
}  // namespace refused_setting_test
}  // namespace lorvane::test
