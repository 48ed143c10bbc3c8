// The saved session as stored input: the size cap, damaged or foreign files cleared at launch,
// atomic replacement, the defaults and memory backings, and the pending session's moves.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
    static CoderError::Case loadFailure(const PlaybackSessionStore& from) {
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

TEST_F(PlaybackSessionStoreTest, DamagedOrForeignFilesAreClearedAtLaunchAndStartUpGoesOn) {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.bytes);
        EXPECT_THROW(store.load(), std::exception);
        EXPECT_FALSE(session.restore());
        EXPECT_FALSE(QFile::exists(filePath())) << "met once, then forgotten";
        EXPECT_FALSE(session.restored());
    }
    writeFile(good + std::string(PlaybackSession::maximumBytes - good.size(), ' '));
    EXPECT_EQ(store.load(), valid()) << "exactly the cap passes";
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

}  // namespace
}  // namespace playback_session_store_test
}  // namespace lorvane::testing
