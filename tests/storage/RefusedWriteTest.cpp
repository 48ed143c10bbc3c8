// A write refused because its folder cannot be flushed is not found after a restart, clean or
// killed: every writer of whole files reads back what it held before the refusal, which is what
// its user was last told. The failing flush comes from FolderFlushes; the writers are the
// program's own classes, each over a folder of its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "FolderFlushes.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "LorvaneCore/model/QueueState.h"
#include "LorvaneCore/playback/PlaybackSession.h"
#include "LorvaneCore/storage/SettingsEnvelope.h"
#include "Lorvane/catalog/CatalogDiskCache.h"
#include "Lorvane/playback/PlaybackSessionStore.h"
#include "Lorvane/storage/SettingsStore.h"
#include "Lorvane/storage/UserData.h"
#include "Lorvane/taste/DiscoveryCacheStore.h"
#include "Platform/cloud/CloudDatabase.h"
#include "Platform/cloud/CloudDatabaseError.h"
#include "Platform/AtomicFile.h"
#include "Platform/FileSystemError.h"
#include "Platform/cloud/UbiquitousKeyValueStore.h"
#include "Platform/defaults/Defaults.h"
#include "support/CallbackErrorSink.h"
#include "support/ScratchFolder.h"

namespace lorvane::test {
namespace refused_write_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* suiteName = "org.lorvane.Lorvane";

SettingsEnvelope settingsOfGeneration(int generation) {
    SettingsEnvelope envelope = SettingsEnvelope::firstRun(false);
    envelope.ratingsSyncedAt = Date(generation);
    return envelope;
}

int generationOfSettings(const SettingsEnvelope& envelope) {
    return envelope.ratingsSyncedAt ? int(envelope.ratingsSyncedAt->timeIntervalSinceReferenceDate()) : 0;
}

// The rating outbox rides in the settings document: generation n waits with n ratings.
SettingsEnvelope outboxOfGeneration(int generation) {
    SettingsEnvelope envelope = SettingsEnvelope::firstRun(false);
    for (int n = 1; n <= generation; ++n) {
        envelope.outbox.push_back(RatingMutation{UUID::random(),
                                                 ResourceID{"s" + std::to_string(n), ResourceKind::song, ResourceOrigin::catalog},
                                                 TrackAffinity::liked, TrackAffinity::liked, Date(n)});
    }
    return envelope;
}

PlaybackSession sessionOfGeneration(int generation) {
    QueueState queue;
    queue.entries.push_back(
        QueueEntry{UUID::random(), Track(Track::Parts{.id = {"s1", ResourceKind::song, ResourceOrigin::catalog}, .title = "A"})});
    queue.currentEntryID = queue.entries.front().id;
    return PlaybackSession(queue, generation, Date(0));
}

SettingsStore::Environment suiteEnvironment(platform::Defaults& defaults) {
    SettingsStore::Environment environment;
    environment.standardDefaults = &defaults;
    return environment;
}

const ManualWallClock cacheClock{Date(1000)};

struct Writer {
    const char* name;
    // Writes generation n into `folder` as the program does, throwing when it reports a refusal.
    std::function<void(const fs::path& folder, int generation)> write;
    // What a program started anew over `folder` reads: the generation, 0 for none.
    std::function<int(const fs::path& folder)> read;
    // Whether the writer tells its caller of the refusal; the others keep the change pending.
    bool reportsRefusal = true;
};

const Writer writers[] = {
    {"settings in a folder",
     [](const fs::path& folder, int n) {
         SettingsStore(SettingsStore::Location::folder(folder), nullptr, {}).save(settingsOfGeneration(n), false);
     },
     [](const fs::path& folder) {
         return generationOfSettings(SettingsStore(SettingsStore::Location::folder(folder), nullptr, {}).load(false));
     }},
    {"settings in the defaults suite",
     [](const fs::path& folder, int n) {
         platform::Defaults defaults(folder, suiteName);
         SettingsStore(SettingsStore::Location::standardDefaults(), nullptr, suiteEnvironment(defaults))
             .save(settingsOfGeneration(n), false);
     },
     [](const fs::path& folder) {
         platform::Defaults defaults(folder, suiteName);
         return generationOfSettings(
             SettingsStore(SettingsStore::Location::standardDefaults(), nullptr, suiteEnvironment(defaults)).load(false));
     }},
    {"the rating outbox",
     [](const fs::path& folder, int n) {
         platform::Defaults defaults(folder, suiteName);
         SettingsStore(SettingsStore::Location::standardDefaults(), nullptr, suiteEnvironment(defaults))
             .save(outboxOfGeneration(n), false);
     },
     [](const fs::path& folder) {
         platform::Defaults defaults(folder, suiteName);
         return int(SettingsStore(SettingsStore::Location::standardDefaults(), nullptr, suiteEnvironment(defaults))
                        .load(false)
                        .outbox.size());
     }},
    {"a defaults suite",
     [](const fs::path& folder, int n) { platform::Defaults(folder, suiteName).setInteger("generation", n); },
     [](const fs::path& folder) { return int(platform::Defaults(folder, suiteName).integer("generation").value_or(0)); }},
    {"the playback session in a file",
     [](const fs::path& folder, int n) {
         PlaybackSessionStore(false, QString::fromStdString(folder.string()), nullptr).save(sessionOfGeneration(n));
     },
     [](const fs::path& folder) {
         const auto session = PlaybackSessionStore(false, QString::fromStdString(folder.string()), nullptr).load();
         return session ? int(session->position) : 0;
     }},
    {"the playback session in the defaults suite",
     [](const fs::path& folder, int n) {
         platform::Defaults defaults(folder, suiteName);
         PlaybackSessionStore(false, std::nullopt, &defaults).save(sessionOfGeneration(n));
     },
     [](const fs::path& folder) {
         platform::Defaults defaults(folder, suiteName);
         const auto session = PlaybackSessionStore(false, std::nullopt, &defaults).load();
         return session ? int(session->position) : 0;
     }},
    {"the cloud key-value store",
     [](const fs::path& folder, int n) {
         fs::create_directories(folder);
         platform::UbiquitousKeyValueStore(folder, suiteName).setData("generation", std::to_string(n));
     },
     [](const fs::path& folder) {
         const auto value = platform::UbiquitousKeyValueStore(folder, suiteName).data("generation");
         return value ? std::stoi(*value) : 0;
     },
     false},
    {"the cloud record and its payload",
     [](const fs::path& folder, int n) {
         platform::CloudDatabase database(folder / "CloudKit");
         platform::CloudRecord record{"LorvaneUserSnapshot", "user-data-v1", std::nullopt,
                                      nlohmann::ordered_json::object(), {}};
         try {
             record = database.fetch("user-data-v1");
         } catch (const std::exception&) {
         }
         const fs::path upload = folder / "upload";
         ScratchFolder::write(upload, std::to_string(n));
         record.assets.insert_or_assign("payload", upload);
         database.save(record);
     },
     [](const fs::path& folder) {
         try {
             const platform::CloudRecord record = platform::CloudDatabase(folder / "CloudKit").fetch("user-data-v1");
             return std::stoi(ScratchFolder::read(record.assets.at("payload")));
         } catch (const platform::CloudDatabaseError& error) {
             // None yet: a first write was not kept.
             if (error.errorCode() == platform::CloudDatabaseError::Code::unknownItem) return 0;
             ADD_FAILURE() << error.what();
             return -1;
         } catch (const std::exception& error) {
             ADD_FAILURE() << error.what();
             return -1;
         }
     }},
    {"the catalog cache",
     [](const fs::path& folder, int n) {
         CatalogDiskCache(folder, cacheClock).store(CatalogResults{}, "read-" + std::to_string(n), Date(1000), 3600);
     },
     [](const fs::path& folder) {
         int newest = 0;
         const CatalogDiskCache cache(folder, cacheClock);
         for (const auto& [key, entry] : cache.entries()) {
             newest = std::max(newest, std::stoi(key.substr(key.find('-') + 1)));
         }
         return newest;
     },
     false},
    {"the discovery cache",
     [](const fs::path& folder, int n) {
         DiscoveryCache cache;
         cache.rootFetchedAt["root"] = Date(n);
         DiscoveryCacheStore(false, folder).save(cache);
     },
     [](const fs::path& folder) {
         const DiscoveryCache cache = DiscoveryCacheStore(false, folder).load({});
         const auto found = cache.rootFetchedAt.find("root");
         return found == cache.rootFetchedAt.end() ? 0 : int(found->second.timeIntervalSinceReferenceDate());
     }},
};

class RefusedWriteTest : public ::testing::Test {
protected:
    RefusedWriteTest() { FolderFlushes::reset(); }
    ~RefusedWriteTest() override { FolderFlushes::reset(); }

    // The refused write of generation 2: reported as refused by the writers that report.
    static void refuse(const Writer& writer, const fs::path& folder) {
        FailingFolderFlushes failing;
        if (writer.reportsRefusal) {
            EXPECT_THROW(writer.write(folder, 2), std::exception) << "the refusal is reported";
        } else {
            writer.write(folder, 2);
        }
    }

    ScratchFolder scratch;
};

TEST_F(RefusedWriteTest, ARestartReadsWhatWasThereBeforeTheRefusal) {
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        const fs::path folder = scratch.path() / writer.name;
        writer.write(folder, 1);
        ASSERT_EQ(writer.read(folder), 1);
        refuse(writer, folder);
        EXPECT_EQ(writer.read(folder), 1);
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.path().filename().string().find(".tmp-") != std::string::npos) names.insert(entry.path().string());
        }
        EXPECT_TRUE(names.empty()) << "a refused write leaves no name of its own behind";

        // With the disk answering again, the writer goes on.
        writer.write(folder, 3);
        EXPECT_EQ(writer.read(folder), 3);
    }
}

TEST_F(RefusedWriteTest, AProgramKilledAfterTheRefusalLeavesWhatWasThereBefore) {
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        const fs::path folder = scratch.path() / writer.name;
        writer.write(folder, 1);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FolderFlushes::failEveryFolder(true);
            try {
                writer.write(folder, 2);
            } catch (...) {
            }
            ::kill(::getpid(), SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(writer.read(folder), 1);
    }
}

// When the undo fails too (the file system turned read-only after the failed flush, so the
// previous file cannot be renamed back, nor a first file unlinked), the new bytes stand: what the
// writer told its caller is what a restart reads, never "refused" with the new bytes in place.
TEST_F(RefusedWriteTest, AWriteWhoseUndoFailsIsWhatItsCallerWasTold) {
    for (const bool first : {false, true}) {
        for (const Writer& writer : writers) {
            SCOPED_TRACE(std::string(writer.name) + (first ? ", a first file" : ", a file replaced"));
            const fs::path folder = scratch.path() / (first ? "first" : "replaced") / writer.name;
            // The writer's folder is there, so that the write reaches its rename.
            fs::create_directories(folder);
            if (!first) writer.write(folder, 1);
            bool refused = false;
            FolderFlushes::readOnlyAfterFailure(true);
            {
                FailingFolderFlushes failing;
                try {
                    writer.write(folder, 2);
                } catch (const std::exception&) {
                    refused = true;
                }
            }
            FolderFlushes::readOnlyAfterFailure(false);
            if (!writer.reportsRefusal) continue;
            EXPECT_EQ(writer.read(folder), refused ? (first ? 0 : 1) : 2) << (refused ? "told refused" : "told kept");
        }
    }
    // The file itself, without a writer around it: both undos fail, and both writes hold.
    const fs::path file = scratch.path() / "file.json";
    platform::AtomicFile::write(file, "old");
    FolderFlushes::readOnlyAfterFailure(true);
    {
        FailingFolderFlushes failing;
        EXPECT_NO_THROW(platform::AtomicFile::write(file, "new"));
    }
    EXPECT_EQ(ScratchFolder::read(file), "new");
    FolderFlushes::readOnlyAfterFailure(true);
    {
        FailingFolderFlushes failing;
        EXPECT_NO_THROW(platform::AtomicFile::write(scratch.path() / "first.json", "new"));
    }
    FolderFlushes::readOnlyAfterFailure(false);
    EXPECT_EQ(ScratchFolder::read(scratch.path() / "first.json"), "new");
}

// Through the user's own road: a setting refused puts the previous one back on screen, with one
// error and one log line, and a restart, clean or after a kill, shows that previous one too.
TEST_F(RefusedWriteTest, ARefusedSettingIsNeitherShownNorReadAfterARestart) {
    const fs::path folder = scratch.path() / "Preferences";
    std::vector<std::string> shown;
    CallbackErrorSink errors;
    errors.handler = [&shown](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const Error& failure) {
            shown.push_back(failure.description());
        }
    };
    const auto lines = std::make_shared<RecordingLogSink>();
    const auto open = [&](platform::Defaults& defaults) {
        UserData::Environment environment;
        environment.applicationSupport = scratch.path() / "Application Support";
        environment.settings.standardDefaults = &defaults;
        environment.errors = &errors;
        environment.logSink = lines;
        auto data = std::make_unique<UserData>(SettingsStore::Location::standardDefaults(), environment);
        data->loadSettings(false);
        return data;
    };
    const auto background = [&] {
        platform::Defaults defaults(folder, suiteName);
        return open(defaults)->settings().background;
    };
    const auto changeTo = [](UserData& data, AppBackground chosen) {
        SettingsEnvelope envelope = data.settingsEnvelope();
        envelope.settings.background = chosen;
        return data.writeSettingsEnvelope(envelope);
    };
    {
        platform::Defaults defaults(folder, suiteName);
        auto data = open(defaults);
        ASSERT_TRUE(changeTo(*data, AppBackground::jade).isDurable());
        FailingFolderFlushes failing;
        const SaveResult refused = changeTo(*data, AppBackground::ocean);
        EXPECT_TRUE(refused.isSettled() && !refused.isDurable());
        EXPECT_EQ(data->settingsEnvelope().settings.background, AppBackground::jade) << "the previous setting stays";
    }
    EXPECT_EQ(shown, std::vector<std::string>{"The file couldn’t be read or written."});
    std::size_t refusedLines = 0;
    for (const std::string& line : lines->messages()) refusedLines += line.find("Save refused") != std::string::npos;
    EXPECT_EQ(refusedLines, 1u);
    EXPECT_EQ(background(), AppBackground::jade);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FolderFlushes::failEveryFolder(true);
        platform::Defaults defaults(folder, suiteName);
        auto data = open(defaults);
        changeTo(*data, AppBackground::aurora);
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(background(), AppBackground::jade);
}

// A record refused after its payload was written takes that payload away again: nothing names it,
// and no later save would remove it.
TEST_F(RefusedWriteTest, ACloudRecordRefusedLeavesNoPayloadBehind) {
    const fs::path folder = scratch.path() / "cloud";
    platform::CloudDatabase database(folder);
    const fs::path upload = scratch.path() / "upload";
    ScratchFolder::write(upload, "payload");
    platform::CloudRecord record{"LorvaneUserSnapshot", "user-data-v1", std::nullopt, nlohmann::ordered_json::object(),
                                 {{"payload", upload}}};
    record = database.save(record);
    record.assets.insert_or_assign("payload", upload);
    const auto before = scratch.listing();
    FolderFlushes::failEveryFolder(true, 1);
    EXPECT_THROW(database.save(record), platform::FileSystemError);
    FolderFlushes::failEveryFolder(false);
    EXPECT_EQ(scratch.listing(), before);
}

// The key-value store keeps a change the shared file refused and writes it with its next
// synchronisation; the refusal is said in the log, not kept silent.
TEST_F(RefusedWriteTest, AKeyValueChangeKeptPendingIsLogged) {
    const fs::path folder = scratch.path() / "cloud";
    fs::create_directories(folder);
    const auto lines = std::make_shared<RecordingLogSink>();
    platform::UbiquitousKeyValueStore store(folder, suiteName, lines);
    store.setData("generation", "1");
    {
        FailingFolderFlushes failing;
        store.setData("generation", "2");
    }
    std::size_t logged = 0;
    for (const std::string& line : lines->messages()) logged += line.find("kept to write again") != std::string::npos;
    EXPECT_EQ(logged, 1u);
    EXPECT_EQ(store.data("generation"), "2");
    EXPECT_EQ(platform::UbiquitousKeyValueStore(folder, suiteName).data("generation"), "1");
    EXPECT_TRUE(store.synchronize());
    EXPECT_EQ(platform::UbiquitousKeyValueStore(folder, suiteName).data("generation"), "2");
}

// A suite holds a saved queue as large as one may be; a change that would make the file larger
// than a suite is read back is refused before it is written, since the next start would set the
// whole suite aside, every setting with it.
TEST_F(RefusedWriteTest, ASuiteNeverGrowsPastWhatItsNextStartReads) {
    const fs::path folder = scratch.path() / "suite";
    platform::Defaults(folder, suiteName).setInteger("generation", 1);
    platform::Defaults(folder, suiteName).setData("lorvane.playbackSession.v1", std::string(PlaybackSession::maximumBytes, 'q'));
    EXPECT_EQ(platform::Defaults(folder, suiteName).data("lorvane.playbackSession.v1")->size(), PlaybackSession::maximumBytes);

    platform::Defaults defaults(folder, suiteName);
    const std::string before = ScratchFolder::read(folder / (std::string(suiteName) + ".json"));
    try {
        defaults.setData("other", std::string(platform::Defaults::maximumFileBytes / 2, 'x'));
        ADD_FAILURE() << "an oversized suite was written";
    } catch (const platform::FileSystemError& error) {
        EXPECT_EQ(error.errorCode(), std::errc::file_too_large);
    }
    EXPECT_FALSE(defaults.data("other"));
    EXPECT_EQ(ScratchFolder::read(folder / (std::string(suiteName) + ".json")), before);
    const platform::Defaults restarted(folder, suiteName);
    EXPECT_FALSE(restarted.setAside());
    EXPECT_EQ(restarted.integer("generation"), 1);
}

}  // namespace
}  // namespace refused_write_test
}  // namespace lorvane::test
