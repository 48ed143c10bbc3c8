// The simulated player's own choices: time on the clock, the end of the queue, skipping at the
// edges, replacing entries, station filling, and when play fails.
#include <gtest/gtest.h>

#include "Platform/player/PlayerError.h"
#include "PlaybackTestSupport.h"

namespace lorvane::testing {
namespace system_music_player_test {
namespace {

using Status = platform::SystemMusicPlayer::PlaybackStatus;

// Drives the simulated player by hand: a test installs a queue, starts it, moves time with
// advance() and then reads the current entry, the playback time and the status. Playing, pausing
// and skipping are handed to run() as tasks, while queue edits and reads are made directly. gtest
// builds a new fixture object for each test, so each one installs its own queue before it starts
// playback. Times are in seconds, and songs are told apart by id.
class SystemMusicPlayerTest : public PlaybackTest {
protected:
    // The id doubles as the title. Leaving the duration out gives 180 seconds, while passing
    // std::nullopt makes a song with no duration at all, which the player has to handle itself.
    platform::PlayerSong playerSong(const std::string& id, std::optional<double> duration = 180) {
        return platform::PlayerSong{.id = id, .title = id, .duration = duration};
    }
    void install(std::vector<platform::PlayerSong> songs) { player.setQueue(platform::PlayerQueue::make(songs)); }
    void start() {
        run([this]() { return player.play(); });
    }
    // Gives "-" when no entry is current or the entry has no song, so a failed comparison still
    // prints something readable. Call it only after a queue is set.
    std::string currentID() const {
        auto entry = player.queue()->currentEntry();
        return entry && entry->song() ? entry->song()->id : "-";
    }
};

TEST_F(SystemMusicPlayerTest, TimePassesWhilePlayingAndEntriesEndAfterTheirSongs) {
    install({playerSong("a", 10), playerSong("b", std::nullopt), playerSong("c", 5)});
    start();
    advance(4);
    EXPECT_DOUBLE_EQ(player.playbackTime(), 4);
    // The coroutine reaches the fixture through the lambda's captured this, so the lambda object
    // has to live until the task has finished.
    run([this]() -> async::Task<void> {
        player.pause();
        co_return;
    });
    advance(100);
    EXPECT_DOUBLE_EQ(player.playbackTime(), 4) << "a paused player keeps its place";
    start();
    // Play resumes at 4, so 6 of the 7 seconds finish "a" at 10 and the last one is spent in "b".
    advance(7);
    EXPECT_EQ(currentID(), "b");
    EXPECT_DOUBLE_EQ(player.playbackTime(), 1);
    // "b" stands at 1, and 179 more seconds bring it to 180, where "c" takes over.
    advance(179);
    EXPECT_EQ(currentID(), "c") << "a song without a duration lasts 180 s";
}

TEST_F(SystemMusicPlayerTest, AtTheEndOfTheQueueItPausesOnTheLastEntryAndPlayRestartsIt) {
    install({playerSong("a", 10), playerSong("b", 10)});
    start();
    // The queue holds 10 + 10 = 20 seconds. The 5 left over are dropped, so the clock stops at 10,
    // the end of "b".
    advance(25);
    EXPECT_EQ(player.playbackStatus(), Status::paused);
    EXPECT_EQ(currentID(), "b");
    EXPECT_DOUBLE_EQ(player.playbackTime(), 10);
    start();
    EXPECT_EQ(player.playbackStatus(), Status::playing);
    EXPECT_DOUBLE_EQ(player.playbackTime(), 0);
}

TEST_F(SystemMusicPlayerTest, SkippingPastTheEdgesOfTheQueue) {
    install({playerSong("a"), playerSong("b")});
    start();
    advance(30);
    run([this]() { return player.skipToPreviousEntry(); });
    EXPECT_EQ(currentID(), "a");
    EXPECT_DOUBLE_EQ(player.playbackTime(), 0) << "back on the first entry seeks to 0";
    // The first skip moves from "a" to "b"; the second finds nothing after "b", so the clock lands
    // on that song's full 180 seconds.
    run([this]() { return player.skipToNextEntry(); });
    run([this]() { return player.skipToNextEntry(); });
    EXPECT_EQ(currentID(), "b");
    EXPECT_EQ(player.playbackStatus(), Status::paused) << "next at the end ends the queue";
    EXPECT_DOUBLE_EQ(player.playbackTime(), 180);
}

TEST_F(SystemMusicPlayerTest, ReplacingEntriesKeepsTheCurrentOneWhileItIsStillThere) {
    install({playerSong("a"), playerSong("b"), playerSong("c")});
    start();
    run([this]() { return player.skipToNextEntry(); });
    advance(20);
    std::vector<platform::PlayerQueueEntry> entries = player.queue()->entries();
    // Reuses the queue's own entries for "b" and "c" instead of building new ones from their
    // songs. The current entry moves from index 1 to index 0 and keeps its 20 seconds.
    std::vector<platform::PlayerQueueEntry> kept{entries[1], entries[2], platform::PlayerQueueEntry::forSong(playerSong("d"))};
    player.queue()->setEntries(kept);
    EXPECT_EQ(currentID(), "b");
    EXPECT_DOUBLE_EQ(player.playbackTime(), 20);
    player.queue()->setEntries({entries[0], entries[2]});
    EXPECT_EQ(currentID(), "a") << "the current entry is gone: the first plays from its start";
    EXPECT_DOUBLE_EQ(player.playbackTime(), 0);
}

TEST_F(SystemMusicPlayerTest, PlayFailsOnlyWithNothingToPlay) {
    // make() also takes a station, so the vector's type is written out to pick the song list.
    player.setQueue(platform::PlayerQueue::make(std::vector<platform::PlayerSong>{}));
    EXPECT_THROW(run([this]() { return player.play(); }), platform::PlayerError);
    install({playerSong("a")});
    EXPECT_NO_THROW(start());
}

TEST_F(SystemMusicPlayerTest, AStationIsFilledFourAheadAndAgainWhenTwoRemain) {
    player.setQueue(platform::PlayerQueue::make(platform::PlayerStation{"ra.1", "One"}));
    start();
    EXPECT_EQ(player.queue()->entries().size(), 4u);
    EXPECT_EQ(currentID(), "ra.1-1");
    EXPECT_TRUE(player.queue()->currentEntry()->transientItem) << "the station chose the song";
    // With the second of four entries current, only two follow it, which triggers the next batch:
    // 4 + 4 = 8 entries from two requests.
    run([this]() { return player.skipToNextEntry(); });
    EXPECT_EQ(player.queue()->entries().size(), 8u) << "two follow the second song: four more";
    EXPECT_EQ(stationTracks.requests, 2);
}

TEST_F(SystemMusicPlayerTest, ChangesReachEachObserverOnceFromTheExecutor) {
    install({playerSong("a")});
    int calls = 0;
    // Registered after install() so that setting the queue is not counted. The pause further down
    // is a second change, but the observation was used up by the first.
    player.observeOnce([&] { ++calls; });
    start();
    EXPECT_EQ(calls, 1);
    run([this]() -> async::Task<void> {
        player.pause();
        co_return;
    });
    EXPECT_EQ(calls, 1) << "one call per observation";
}

}  // namespace
}  // namespace system_music_player_test
}  // namespace lorvane::testing
