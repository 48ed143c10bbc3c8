// The player controller: its serial chain and epoch, the window it hands the player and the
// expansion, steps and jumps, and following edits without interrupting the song.
#include <gtest/gtest.h>

#include "LorvaneAsync/CancellationError.h"
#include "PlaybackTestSupport.h"

namespace lorvane::testing {
namespace player_controller_test {
namespace {

using Status = platform::SystemMusicPlayer::PlaybackStatus;

// Drives the controller directly, without the playback model above it. A command runs to its end
// through outcome(), which turns an exception into text, so one string comparison tells success
// from a particular refusal. Tests then compare two views: the controller's current entry, known
// by entry id, and the player's own queue, known by song id. The two differ because the player
// holds only a window of the full queue.
class PlayerControllerTest : public PlaybackTest {
protected:
    // Runs a controller command, answering the error's text, or "" on success.
    template <class Body>
    std::string outcome(Body body) {
        std::string result;
        // `result` is captured by reference, which holds because run() drains the executor before
        // this method returns. The exception is caught inside the task, so run() sees a task that
        // ended normally.
        auto wrapped = [&result, body]() -> async::Task<void> {
            try {
                co_await body();
            } catch (...) {
                result = describe(std::current_exception());
            }
        };
        run(wrapped);
        return result;
    }

    // With startsPlaying false the queue is loaded and its entry made current, but the player
    // stays paused.
    std::string playQueue(QueueState queue, bool startsPlaying = true) {
        return outcome([this, queue, startsPlaying]() { return controller.playQueue(queue, startsPlaying); });
    }
};

TEST_F(PlayerControllerTest, ThePlayerGetsAWindowFromTheCurrentEntryAndTheRestArrivesFourAtATime) {
    // Index 2 is s3, so s1 and s2 lie behind the window and are not read.
    QueueState queue = queueOf(songs(10), 2);
    EXPECT_EQ(playQueue(queue), "");
    // 4 songs in the window (s3 to s6) and 4 in the batch (s7 to s10) make 8 reads.
    EXPECT_EQ(catalog.songReads, 8) << "the first window, then one batch once the start entry is current";
    EXPECT_EQ(playerSongIDs(), (std::vector<std::string>{"s3", "s4", "s5", "s6", "s7", "s8", "s9", "s10"}));
    EXPECT_EQ(controller.currentEntryID(), queue.entries[2].id);
    EXPECT_TRUE(controller.isPlaying());
    EXPECT_FALSE(controller.isPreparing());
    // The player now holds s10, the last entry, so nothing is left to hand over.
    EXPECT_FALSE(controller.hasTail());
}

TEST_F(PlayerControllerTest, QueueCommandsRefuseBrokenQueues) {
    QueueState duplicate = queueOf(songs(3), 0);
    // Two entries share an id here, so an id would no longer name one place in the queue.
    duplicate.entries[2].id = duplicate.entries[0].id;
    QueueState foreignCurrent = queueOf(songs(3));
    // A random id that belongs to none of the entries.
    foreignCurrent.currentEntryID = UUID::random();
    QueueState withAlbum = queueOf(songs(2), 0);
    withAlbum.entries[0].track.id.kind = ResourceKind::album;
    EXPECT_EQ(playQueue(duplicate), "The queue changed. Please try again.");
    EXPECT_EQ(playQueue(QueueState()), "Add songs to the queue before playing.");
    EXPECT_EQ(playQueue(foreignCurrent), "This queue entry is no longer available.");
    EXPECT_EQ(playQueue(withAlbum), "Playback could not be updated. Please try again.");
    // Checked after all four refusals: none of them may leave a partly installed queue in the
    // player.
    EXPECT_TRUE(player.queue()->entries().empty()) << "nothing was installed";
    EXPECT_EQ(playQueue(queueOf(songs(2))), "") << "without a current entry the first one starts";
    EXPECT_EQ(playerSongIDs(), (std::vector<std::string>{"s1", "s2"}));
}

TEST_F(PlayerControllerTest, AFailingCommandDoesNotHoldUpTheNextOne) {
    // s1 is the start entry of `broken`, so that command fails while `single`, which needs only
    // "x", can succeed.
    catalog.failing.insert("s1");
    std::string first;
    std::string second;
    QueueState broken = queueOf(songs(2), 0);
    QueueState single = queueOf({song("x")}, 0);
    auto failing = [&]() -> async::Task<void> {
        try {
            co_await controller.playQueue(broken, true);
        } catch (...) {
            first = describe(std::current_exception());
        }
    };
    auto next = [&]() -> async::Task<void> {
        try {
            co_await controller.playQueue(single, true);
        } catch (...) {
            second = "failed";
        }
    };
    // Both are spawned before the executor runs, so the second command is already queued up when
    // the first one fails.
    auto a = async::spawn(executor, failing);
    auto b = async::spawn(executor, next);
    executor.runUntilIdle();
    EXPECT_EQ(first, "Playback could not be updated. Please try again.");
    EXPECT_EQ(second, "");
    // Only the second queue is installed; s2 of the failed one must not appear.
    EXPECT_EQ(playerSongIDs(), std::vector<std::string>{"x"});
}

TEST_F(PlayerControllerTest, AResetDropsTheCommandsOfTheOldEpoch) {
    // The first queue makes the controller active; a reset before that would leave the player
    // alone.
    EXPECT_EQ(playQueue(queueOf(songs(2), 0)), "");
    std::string waiting;
    QueueState late = queueOf({song("late")}, 0);
    auto body = [&]() -> async::Task<void> {
        try {
            co_await controller.playQueue(late, true);
        } catch (...) {
            waiting = describe(std::current_exception());
        }
    };
    auto handle = async::spawn(executor, body);
    // One step only, so the command has been started but is not finished when the reset arrives.
    executor.runOne();
    controller.reset();
    executor.runUntilIdle();
    // The waiting caller gets a cancellation instead of hanging, and neither the late song nor the
    // old queue remains in the player.
    EXPECT_EQ(waiting, "cancelled");
    EXPECT_TRUE(player.queue()->entries().empty());
    EXPECT_EQ(player.playbackStatus(), Status::stopped);
    EXPECT_EQ(playQueue(queueOf({song("after")}, 0)), "") << "the new epoch runs";
}

TEST_F(PlayerControllerTest, ResetBeforeFirstUseLeavesThePlayerAlone) {
    // Set on the player directly, past the controller, to stand for a queue that the controller
    // does not own.
    player.setQueue(platform::PlayerQueue::make({platform::PlayerSong{.id = "own"}}));
    controller.reset();
    EXPECT_EQ(player.queue()->entries().size(), 1u);
    // The reset must not count as a first use either.
    EXPECT_FALSE(controller.isActivated());
}

TEST_F(PlayerControllerTest, StepsKeepThePlayStateAndLeaveTheWindowWhenNeeded) {
    // Index 5 is s6, so the window starts there: s7 is inside it and s5 is not.
    QueueState queue = queueOf(songs(12), 5);
    EXPECT_EQ(playQueue(queue, false), "");
    EXPECT_EQ(outcome([this]() { return controller.step(1); }), "");
    EXPECT_EQ(controller.currentEntryID(), queue.entries[6].id);
    EXPECT_FALSE(controller.isPlaying()) << "a paused player stays paused";
    // The first step back returns from s7 to s6; the second goes to s5, which the window lacks, so
    // a new one is built with s5 in front.
    EXPECT_EQ(outcome([this]() { return controller.step(-1); }), "");
    EXPECT_EQ(outcome([this]() { return controller.step(-1); }), "");
    EXPECT_EQ(controller.currentEntryID(), queue.entries[4].id) << "a new window starting before the old one";
    EXPECT_EQ(playerSongIDs().front(), "s5");
    // Unlike step(), choosing an entry starts a paused player.
    EXPECT_EQ(outcome([this, queue]() { return controller.playEntry(queue.entries[6].id); }), "");
    EXPECT_TRUE(controller.isPlaying());
    // Taken after the jump to s7, so that only the reads of the next jump would show. That one
    // goes to s6, which the window starting at s5 already holds.
    int reads = catalog.songReads;
    EXPECT_EQ(outcome([this, queue]() { return controller.playEntry(queue.entries[5].id); }), "");
    EXPECT_EQ(catalog.songReads, reads) << "an entry the player holds needs no read";
}

TEST_F(PlayerControllerTest, SeekHoldsTheTargetWithinTheSong) {
    // Loaded paused at a length of 200 s, so the position changes by seeking alone.
    EXPECT_EQ(playQueue(queueOf({song("a", 200)}, 0), false), "");
    struct Case {
        double target, expected;
    };
    // 300 is cut to the song's end, -5 is raised to 0, and 42 passes unchanged. 42 comes last
    // because the NaN check below expects it to remain.
    for (Case c : {Case{300, 200}, Case{-5, 0}, Case{42, 42}}) {
        controller.seek(c.target);
        executor.runUntilIdle();
        EXPECT_DOUBLE_EQ(player.playbackTime(), c.expected) << c.target;
    }
    // NaN has no place within the song, so the seek is dropped and the position stays where it
    // was.
    controller.seek(std::numeric_limits<double>::quiet_NaN());
    executor.runUntilIdle();
    EXPECT_DOUBLE_EQ(player.playbackTime(), 42);
}

TEST_F(PlayerControllerTest, NowPlayingKeepsTheQueueTrackAndFillsItsGapsFromThePlayer) {
    // Has no album, which is the gap the player's song fills from the catalog's override.
    Track bare(Track::Parts{.id = songID("a"), .title = "Mine", .artist = "Me", .duration = 100});
    catalog.albums["a"] = "Their Album";
    // Both entries hold the same song id, so only the entry id can tell which of the two is
    // current.
    QueueState queue = queueOf({bare, bare}, 1);
    EXPECT_EQ(playQueue(queue), "");
    ASSERT_TRUE(controller.nowPlaying());
    EXPECT_EQ(controller.currentEntryID(), queue.entries[1].id) << "the second occurrence of the same song";
    EXPECT_EQ(controller.nowPlaying()->title, "Mine");
    EXPECT_EQ(controller.nowPlaying()->album, "Their Album");
    EXPECT_DOUBLE_EQ(controller.playbackDuration(), 100);
}

TEST_F(PlayerControllerTest, EditsFollowThePlayingEntryWithoutInterruptingIt) {
    QueueState queue = queueOf(songs(10), 1);
    EXPECT_EQ(playQueue(queue), "");
    advance(20);
    // An edit is made on a copy of the whole queue and then handed over; here s10 moves in front
    // of s3, right after the playing s2.
    QueueState moved = queue;
    moved.moveBefore(queue.entries[9].id, queue.entries[2].id);
    EXPECT_EQ(outcome([this, moved]() {
                  return controller.enqueue(true, [this, moved](UUID epoch) { return controller.updateQueue(epoch, moved); });
              }),
              "");
    executor.runUntilIdle();
    EXPECT_EQ(controller.currentEntryID(), queue.entries[1].id);
    // Still 20 s after the edit: putting in a fresh queue would have started s2 again.
    EXPECT_DOUBLE_EQ(player.playbackTime(), 20);
    EXPECT_TRUE(controller.isPlaying());
    std::vector<std::string> ids = playerSongIDs();
    // Compares the first four only, which is where the edit shows.
    EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + 4), (std::vector<std::string>{"s2", "s10", "s3", "s4"}));

    QueueState withoutPlaying = moved;
    // Takes out the entry that is playing, which updateQueue refuses because it could not go on
    // without a break.
    withoutPlaying.remove(queue.entries[1].id);
    EXPECT_EQ(outcome([this, withoutPlaying]() {
                  return controller.enqueue(true, [this, withoutPlaying](UUID epoch) {
                      return controller.updateQueue(epoch, withoutPlaying);
                  });
              }),
              "Keep the playing song in the queue while reordering.");
}

TEST_F(PlayerControllerTest, AnEditAppliesWhenThePlayerHasNoCurrentEntry) {
    QueueState queue = queueOf(songs(3), 2);
    EXPECT_EQ(playQueue(queue), "");
    // Leaves the player's queue filled but with no entry current, so the edit has no playing entry
    // to follow.
    player.queue()->moveTo(std::nullopt);
    executor.runUntilIdle();
    ASSERT_FALSE(controller.currentEntryID());
    QueueState edited = queue;
    edited.remove(queue.entries[0].id);
    EXPECT_EQ(outcome([this, edited]() {
                  return controller.enqueue(true, [this, edited](UUID epoch) { return controller.updateQueue(epoch, edited); });
              }),
              "");
    // The controller takes over the edited list, s2 and s3, while the player keeps its window,
    // which began at s3.
    EXPECT_EQ(controller.desired(), edited.entries);
    EXPECT_EQ(playerSongIDs(), std::vector<std::string>{"s3"});
}

TEST_F(PlayerControllerTest, ConsentReachesEveryNewQueueAndTheLog) {
    // Given before any queue exists, so the first log line reports "not-active"; the queue made
    // afterwards carries the consent.
    controller.setAffectsListeningHistory(true);
    EXPECT_EQ(playQueue(queueOf(songs(1), 0)), "");
    EXPECT_TRUE(player.queue()->affectsListeningHistory());
    std::vector<std::string> lines = logSink->messages();
    // An assertion, because the lines below index into the list.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Listening history: stage=consent requested=on applied=not-active playing=not-sampled");
    EXPECT_EQ(lines[1], "Listening history: stage=configured requested=on applied=on playing=not-sampled");
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Listening history: stage=ready requested=on applied=on playing=yes"),
              lines.end());
    // The count before the pause is the measure. The song lasts 180 s, so the 10 s that follow
    // bring no change of song or state to log.
    auto observed = std::count_if(lines.begin(), lines.end(),
                                  [](const std::string& line) { return line.find("stage=observed") != std::string::npos; });
    advance(10);
    std::vector<std::string> later = logSink->messages();
    EXPECT_EQ(std::count_if(later.begin(), later.end(),
                            [](const std::string& line) { return line.find("stage=observed") != std::string::npos; }),
              observed)
        << "a steady state logs no new observed line";
}

TEST_F(PlayerControllerTest, AddingToAStationGoesRightAfterTheCurrentSong) {
    EXPECT_EQ(outcome([this]() { return controller.playStation(stationOf("x")); }), "");
    EXPECT_TRUE(controller.isStation());
    std::vector<Track> chosen{song("A"), song("B"), song("C")};
    EXPECT_EQ(outcome([this, chosen]() {
                  return controller.enqueue(false, [this, chosen](UUID epoch) { return controller.insertAfterCurrent(epoch, chosen); });
              }),
              "");
    // The station's current song "ra.x-1" stays in front and the chosen songs follow in their
    // given order, ahead of the station's own.
    std::vector<std::string> ids = playerSongIDs();
    EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + 4),
              (std::vector<std::string>{"ra.x-1", "A", "B", "C"}));
    // The upcoming list starts after the current song, so A is its first item.
    EXPECT_EQ(controller.stationUpcoming().front().id, songID("A"));
    EXPECT_EQ(outcome([this]() { return controller.playEntry(UUID::random()); }),
              "This queue entry is no longer available.");
    // An ordinary queue replaces the station, and from then on the same insertion is refused.
    EXPECT_EQ(playQueue(queueOf(songs(1), 0)), "");
    EXPECT_EQ(outcome([this, chosen]() {
                  return controller.enqueue(false, [this, chosen](UUID epoch) { return controller.insertAfterCurrent(epoch, chosen); });
              }),
              "Apple controls this station's upcoming songs.");
}

}  // namespace
}  // namespace player_controller_test
}  // namespace lorvane::testing
