// The saved session as stored input: the size cap, damaged or foreign files cleared at launch,
// atomic replacement, the defaults and memory backings, and the pending session's moves.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include "LorvaneAsync/ManualBackgroundWork.h"
#include "LorvaneCore/foundation/Json.h"
#include "Lorvane/storage/CoderError.h"
#include "Platform/defaults/Defaults.h"
#include "PlaybackTestSupport.h"

namespace lorvane::testing {
namespace playback_session_store_test {
namespace {

class PlaybackSessionStoreTest : public PlaybackTest {
protected:
    QString filePath() const { return QDir(folder.path()).filePath("playback-session-v1.json"); }
    void writeFile(const std::string& bytes) {
        QFile file(filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    static CoderError::Case loadFailure(PlaybackSessionStore& from) {
        try {
            from.load();
        } catch (const CoderError& error) {
            return error.errorCase();
        }
        ADD_FAILURE() << "the load did not fail with a coder error";
        return CoderError::Case::coderInvalidValue;
    }
    PlaybackSession valid() const { return PlaybackSession(savedQueue, 12, Date(5)); }

    const QueueState savedQueue = queueOf(songs(2), 0);
};

// Met once, then out of the way: kept beside the file for the user, never deleted, and said in
// one line with the error.
TEST_F(PlaybackSessionStoreTest, DamagedOrForeignFilesAreSetAsideAtLaunchWithOneLineAndStartUpGoesOn) {
    std::string good = json::encodeText(valid());
    json::Json otherVersion = json::parse(good);
    otherVersion["version"] = 2;
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases{
        {"not JSON", "{\"version\": 1, \"queue\""},
        {"another version", json::dump(otherVersion)},
        {"missing keys", "{\"version\": 1}"},
        {"an array", "[1, 2]"},
        {"one byte over the cap", good + std::string(PlaybackSession::maximumBytes + 1 - good.size(), ' ')},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.bytes);
        EXPECT_THROW(store.load(), std::exception);
        const std::size_t linesBefore = logSink->messages().size();
        EXPECT_FALSE(session.restore());
        EXPECT_FALSE(QFile::exists(filePath())) << "met once, then forgotten";
        EXPECT_FALSE(session.restored());
        const QString aside = filePath() + ".unreadable" + (number++ == 0 ? QString() : "-" + QString::number(number));
        QFile kept(aside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << aside.toStdString();
        EXPECT_EQ(kept.readAll().toStdString(), c.bytes) << "set aside, not deleted";
        const std::vector<std::string> lines = logSink->messages();
        ASSERT_EQ(lines.size(), linesBefore + 1);
        EXPECT_NE(lines.back().find("Saved queue unreadable, set aside as " + aside.toStdString() + ": error="),
                  std::string::npos)
            << lines.back();
    }
    writeFile(good + std::string(PlaybackSession::maximumBytes - good.size(), ' '));
    EXPECT_EQ(store.load(), valid()) << "exactly the cap passes";

    // In the defaults suite the session is set aside beside the suite's file.
    QTemporaryDir preferences;
    platform::Defaults defaults(preferences.path().toStdString(), "suite");
    defaults.setData("lorvane.playbackSession.v1", "[1, 2]");
    PlaybackSessionStore standard(false, std::nullopt, &defaults);
    SavedSession restoring(standard, clock, wallClock, Log("Playback", logSink));
    EXPECT_FALSE(restoring.restore());
    EXPECT_FALSE(defaults.data("lorvane.playbackSession.v1"));
    QFile kept(QDir(preferences.path()).filePath("lorvane.playbackSession.v1.unreadable"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll().toStdString(), "[1, 2]");
    EXPECT_FALSE(platform::Defaults(preferences.path().toStdString(), "suite").data("lorvane.playbackSession.v1"))
        << "the next start finds none";

    // A session that cannot be set aside stays for the next start, said in its one line too.
    QTemporaryDir locked;
    PlaybackSessionStore stuck(false, locked.path(), nullptr);
    SavedSession restoringStuck(stuck, clock, wallClock, Log("Playback", logSink));
    const QString stuckFile = QDir(locked.path()).filePath("playback-session-v1.json");
    QFile damaged(stuckFile);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("[1, 2]");
    damaged.close();
    QFile::setPermissions(locked.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const std::size_t linesBefore = logSink->messages().size();
    EXPECT_FALSE(restoringStuck.restore());
    QFile::setPermissions(locked.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (::geteuid() != 0) {
        EXPECT_TRUE(QFile::exists(stuckFile));
        ASSERT_EQ(logSink->messages().size(), linesBefore + 1);
        EXPECT_NE(logSink->messages().back().find("Saved queue unreadable and left in place: error="), std::string::npos);
    }
}

TEST_F(PlaybackSessionStoreTest, InvalidSessionsAreRefusedBothWays) {
    PlaybackSession invalid = valid();
    invalid.position = -1;
    try {
        store.save(invalid);
        ADD_FAILURE() << "saved an invalid session";
    } catch (const CoderError& error) {
        EXPECT_EQ(error.errorCase(), CoderError::Case::coderInvalidValue);
    }
    EXPECT_FALSE(QFile::exists(filePath()));
    invalid.position = 1;
    invalid.queue.currentEntryID.reset();
    writeFile(json::encodeText(invalid));
    EXPECT_EQ(loadFailure(store), CoderError::Case::coderReadCorrupt);
    PlaybackSession empty(QueueState(), 0, Date(5));
    EXPECT_THROW(store.save(empty), CoderError);
    writeFile(json::encodeText(empty));
    EXPECT_EQ(loadFailure(store), CoderError::Case::coderReadCorrupt);
}

// A queue built without playing has no current entry: it is kept as it is, at position 0, and
// restored as the queue with no pending session to resume.
TEST_F(PlaybackSessionStoreTest, AQueueNotStartedIsKeptAsItIsAndRestoredWithNothingPending) {
    QueueState notStarted = queueOf(songs(3));
    session.checkpoint(notStarted, true, 7);
    const auto stored = store.load();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->queue, notStarted);
    EXPECT_DOUBLE_EQ(stored->position, 0);

    SavedSession restarted(store, clock, wallClock);
    const auto restored = restarted.restore();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->queue, notStarted);
    EXPECT_FALSE(restarted.restored()) << "nothing to resume";

    // An empty queue is never stored and clears nothing; emptied by the user's edit, the queue
    // kept before it played goes, and only that one.
    restarted.checkpoint(QueueState(), true, 0);
    EXPECT_EQ(store.load()->queue, notStarted);
    restarted.queueEmptied();
    EXPECT_FALSE(store.load());
    store.save(valid());
    SavedSession fresh(store, clock, wallClock);
    fresh.queueEmptied();
    EXPECT_EQ(store.load(), valid());
}

TEST_F(PlaybackSessionStoreTest, SavingReplacesTheWholeFileAndCreatesItsFolder) {
    QTemporaryDir root;
    PlaybackSessionStore nested(false, QDir(root.path()).filePath("a/b"), nullptr);
    nested.save(valid());
    PlaybackSession later = valid();
    later.position = 99;
    nested.save(later);
    EXPECT_EQ(nested.load(), later);
    EXPECT_EQ(QDir(QDir(root.path()).filePath("a/b")).entryList(QDir::Files), QStringList{"playback-session-v1.json"})
        << "no temporary file is left beside it";
    nested.clear();
    EXPECT_FALSE(nested.load());
}

TEST_F(PlaybackSessionStoreTest, DefaultsAndMemoryBackingsUseTheirOwnPlaceOnly) {
    platform::Defaults defaults;
    PlaybackSessionStore standard(false, std::nullopt, &defaults);
    standard.save(valid());
    EXPECT_TRUE(defaults.data("lorvane.playbackSession.v1"));
    EXPECT_EQ(standard.load(), valid());
    standard.clear();
    EXPECT_FALSE(defaults.data("lorvane.playbackSession.v1"));

    PlaybackSessionStore memory(true, std::nullopt, &defaults);
    memory.save(valid());
    EXPECT_FALSE(defaults.data("lorvane.playbackSession.v1"));
    EXPECT_EQ(memory.load(), valid());
    EXPECT_FALSE(store.load()) << "a file store with no file loads none";
}

TEST_F(PlaybackSessionStoreTest, CheckpointsAreThrottledUnlessForced) {
    QueueState queue = queueOf(songs(2), 0);
    session.checkpoint(queue, false, 1);
    clock.advance(10s);
    session.checkpoint(queue, false, 2);
    EXPECT_DOUBLE_EQ(store.load()->position, 1);
    session.checkpoint(queue, true, 3);
    EXPECT_DOUBLE_EQ(store.load()->position, 3);
    clock.advance(30s);
    session.checkpoint(queue, false, 4);
    EXPECT_DOUBLE_EQ(store.load()->position, 4) << "exactly 30 s is enough";
}

TEST_F(PlaybackSessionStoreTest, AnEditMovesThePendingSessionOrDropsIt) {
    QueueState queue = queueOf(songs(3), 1);
    store.save(PlaybackSession(queue, 50, Date(0)));
    session.restore();
    QueueState edited = queue;
    edited.remove(queue.entries[2].id);
    session.replaceQueue(edited);
    EXPECT_EQ(session.restored()->queue, edited);
    EXPECT_DOUBLE_EQ(store.load()->position, 50);
    session.replaceQueue(QueueState());
    EXPECT_FALSE(session.restored());
    EXPECT_FALSE(store.load());
}

// Handed to a background work, a command's save is neither encoded nor written in the command:
// saves that come while none has been written yet wait as one, the latest.
TEST_F(PlaybackSessionStoreTest, SavesHandedOnAreWrittenLaterAndTheLatestWaitingOneWins) {
    async::ManualBackgroundWork work;
    store.writeThrough(work, executor);
    const QueueState queue = queueOf(songs(3), 0);
    for (double position : {1.0, 2.0, 3.0}) session.checkpoint(queue, true, position);
    executor.runUntilIdle();
    EXPECT_FALSE(QFile::exists(filePath())) << "nothing written in the command";
    EXPECT_EQ(work.waitingCount(), 1u) << "one write for the three saves";
    EXPECT_EQ(work.runWaiting(), 1u);
    executor.runUntilIdle();
    PlaybackSessionStore reader(false, folder.path(), nullptr);
    EXPECT_DOUBLE_EQ(reader.load()->position, 3);

    // A clear after a save is what stays, even with the save not yet written.
    session.checkpoint(queue, true, 4);
    store.clear();
    executor.runUntilIdle();
    work.runWaiting();
    executor.runUntilIdle();
    EXPECT_FALSE(QFile::exists(filePath()));
    EXPECT_EQ(work.waitingCount(), 0u);
}

// The quit writes what is still waiting, in the quit's own turn, and the write handed on before
// it then finds nothing to write over it.
TEST_F(PlaybackSessionStoreTest, AFlushWritesTheWaitingSaveAndNothingOlderLandsAfterIt) {
    async::ManualBackgroundWork work;
    store.writeThrough(work, executor);
    const QueueState queue = queueOf(songs(3), 1);
    session.checkpoint(queue, true, 5);
    session.checkpoint(queue, true, 7);
    store.flush();
    PlaybackSessionStore reader(false, folder.path(), nullptr);
    EXPECT_DOUBLE_EQ(reader.load()->position, 7);
    executor.runUntilIdle();
    work.runWaiting();
    executor.runUntilIdle();
    EXPECT_DOUBLE_EQ(reader.load()->position, 7);
    EXPECT_TRUE(failures.empty());
}

// A write that fails after the command reaches the user as the save's error did, and the next
// checkpoint does not wait out the 30 s for a save that never landed.
TEST_F(PlaybackSessionStoreTest, AWriteFailingLaterIsReportedAndTheNextCheckpointTriesAgain) {
    QTemporaryDir root;
    const QString blocker = QDir(root.path()).filePath("file");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    PlaybackSessionStore blocked(false, QDir(blocker).filePath("folder"), nullptr);
    async::ManualBackgroundWork work;
    blocked.writeThrough(work, executor);
    SavedSession saved(blocked, clock, wallClock);
    std::vector<std::exception_ptr> refused;
    saved.didFail = [&refused](std::exception_ptr error) { refused.push_back(error); };
    const QueueState queue = queueOf(songs(2), 0);
    saved.checkpoint(queue, false, 1);
    EXPECT_TRUE(saved.lastCheckpoint);
    executor.runUntilIdle();
    work.runWaiting();
    executor.runUntilIdle();
    EXPECT_EQ(refused.size(), 1u);
    EXPECT_FALSE(saved.lastCheckpoint);
    clock.advance(1s);
    saved.checkpoint(queue, false, 2);
    executor.runUntilIdle();
    EXPECT_EQ(work.waitingCount(), 1u) << "tried again at once";
    blocked.flush();
    EXPECT_EQ(refused.size(), 2u) << "the flush reports its own failure";
    work.runWaiting();
    executor.runUntilIdle();
    EXPECT_EQ(refused.size(), 2u);
}

}  // namespace
}  // namespace playback_session_store_test
}  // namespace lorvane::testing
