// Whole stories through the wired playback model: a queue played to its end with the music
// continuing on the last song's station, and a session restored after a restart.
#include <gtest/gtest.h>

#include <limits>

#include <QTemporaryDir>

#include "LorvaneCore/foundation/Json.h"
#include "PlaybackTestSupport.h"

namespace lorvane::testing {
namespace playback_scenario_test {
namespace {

// Plays whole listening stories against the shared playback fixture, with time moved by hand
// through `advance` and commands run through `run`. The constructor joins a `Continuation` to the
// playback model: signals carry what the player does to it, and the recorder asks it which tracks
// to ignore. Whether the music goes on after the last song depends on the stations a test puts in
// the catalog before playing. The two restore tests instead put a session in the store, restore it
// and hand its queue to the playback model, which holds it as pending until a play command.
class PlaybackScenarioTest : public PlaybackTest {
protected:
    PlaybackScenarioTest() {
        continuation.isEnabled = [] { return true; };
        QObject::connect(&continuation, &Continuation::statusShown,
                         [this](const std::string& text) { statuses.push_back(text); });
        QObject::connect(&playback, &Playback::observed, &continuation, &Continuation::observe);
        QObject::connect(&playback, &Playback::stationStarting, &continuation, &Continuation::stationWillStart);
        QObject::connect(&playback, &Playback::choseForStation, &continuation, &Continuation::choose);
        QObject::connect(&playback, &Playback::goingBack, &continuation, &Continuation::rewind);
        recorder.ignores = [this](const Track& track) { return continuation.ignores(track); };
    }

    // Built from the base fixture's members, so it has to live in the derived class, where it is
    // created after them and destroyed before them.
    Continuation continuation{playback, catalog, executor, wallClock};
    std::vector<std::string> statuses;
};

TEST_F(PlaybackScenarioTest, AThreeSongQueuePlaysToItsEndAndTheLastSongsStationContinues) {
    catalog.stations["s3"] = stationOf("s3");
    std::vector<Track> tracks = songs(3);
    play(queueOf(tracks, 0));
    // The message is streamed only when the assertion fails, so `front()` is never called on an
    // empty list.
    ASSERT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ(controller.nowPlaying()->id, songID("s1"));

    // Songs last about 180 seconds here, so 361 is one second into the third: 2 × 180 + 1.
    advance(361);
    EXPECT_EQ(controller.nowPlaying()->id, songID("s3"));
    ASSERT_TRUE(continuation.upcoming());
    // The station is already looked up while the last song still plays, so it is ready when the
    // queue runs out.
    EXPECT_EQ(*continuation.upcoming(), ContinuationUpcoming::ready(tracks[2], stationOf("s3")));

    // 361 + 185 = 546 seconds, six past the end of the third song at 540.
    advance(185);
    EXPECT_TRUE(controller.isStation());
    EXPECT_TRUE(controller.isPlaying());
    ASSERT_TRUE(playback.stationResource());
    EXPECT_EQ(playback.stationResource()->id, stationOf("s3").id);
    EXPECT_EQ(continuation.playingFrom(), tracks[2]);
    EXPECT_EQ(controller.nowPlaying()->id.rawValue, "ra.s3-1");
    EXPECT_TRUE(playback.queue().entries.empty()) << "Apple controls a station's songs";
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(statuses.empty()) << "the station's first song is new: nothing skipped";

    // The newest entry comes first: index 0 is the station's song and index 1 is s3, with the two
    // earlier songs behind them.
    ASSERT_GE(userData.current->history.size(), 4u);
    EXPECT_EQ(userData.current->history[1].track.id, songID("s3"));
    EXPECT_NEAR(userData.current->history[1].listenedSeconds, 180, 2.01);
}

TEST_F(PlaybackScenarioTest, WithoutAStationForTheLastSongTheQueueSimplyEnds) {
    play(queueOf(songs(1), 0));
    advance(200);
    // The failed lookup is still reported as an upcoming value, with its own state, rather than as
    // none.
    ASSERT_TRUE(continuation.upcoming());
    EXPECT_EQ(continuation.upcoming()->state, ContinuationUpcoming::Case::unavailable);
    EXPECT_FALSE(controller.isStation());
    EXPECT_FALSE(controller.isPlaying());
}

TEST_F(PlaybackScenarioTest, PausingTheLastSongJustBeforeItsEndStartsNothing) {
    catalog.stations["s1"] = stationOf("s1");
    play(queueOf(songs(1), 0));
    // Four seconds remain of the 180, so the 60 that follow would run well past the end if the
    // pause did not hold.
    advance(176);
    run([this]() { return playback.togglePlayPause(nullptr); });
    advance(60);
    EXPECT_FALSE(controller.isStation());
    EXPECT_FALSE(controller.isPlaying());
}

TEST_F(PlaybackScenarioTest, NextOnTheLastPlayingSongStartsTheStationInPlaceOfTheStep) {
    catalog.stations["s2"] = stationOf("s2");
    play(queueOf(songs(2), 1));
    advance(2);
    run([this]() { return playback.next(); });
    EXPECT_TRUE(controller.isStation());
    EXPECT_EQ(continuation.playingFrom()->id, songID("s2"));
}

TEST_F(PlaybackScenarioTest, AStationSongHeardInTheQueueIsSkippedWithItsReason) {
    catalog.stations["s2"] = stationOf("s2");
    // Playing starts at index 1, so ra.s2-2 only stands before the current entry, and that is
    // enough for it to count as just played.
    QueueState queue = queueOf({song("ra.s2-2"), song("s2")}, 1);
    play(queue);
    advance(2);
    run([this]() { return playback.next(); });
    ASSERT_TRUE(controller.isStation());
    // One second past the station's first song: ra.s2-2 comes up, is skipped with a status, and
    // ra.s2-3 plays.
    advance(181);
    EXPECT_EQ(statuses, std::vector<std::string>{"Skipped “Title ra.s2-2”: it just played."});
    EXPECT_EQ(controller.nowPlaying()->id.rawValue, "ra.s2-3");
}

TEST_F(PlaybackScenarioTest, ARestoredSessionResumesWhereItWas) {
    QueueState saved = queueOf(songs(3), 1);
    store.save(PlaybackSession(saved, 83.5, Date(100)));

    std::optional<PlaybackSession> restored = session.restore();
    ASSERT_TRUE(restored);
    playback.setQueue(restored->queue);
    // Nothing has been played yet, so the track and position shown come from the pending session.
    EXPECT_EQ(playback.displayedTrack(), saved.entries[1].track);
    EXPECT_DOUBLE_EQ(playback.displayedPosition(), 83.5);

    run([this]() { return playback.remoteTogglePlayPause(); });
    ASSERT_TRUE(failures.empty()) << failures.front();
    // Starting playback uses up the pending session, so a later command acts on the player.
    EXPECT_FALSE(session.restored());
    EXPECT_TRUE(controller.isPlaying());
    EXPECT_EQ(controller.nowPlaying(), saved.entries[1].track);
    EXPECT_DOUBLE_EQ(controller.playbackTime(), 83.5);
    EXPECT_EQ(playback.queue(), saved);
    std::optional<PlaybackSession> rewritten = store.load();
    ASSERT_TRUE(rewritten);
    // The position is 83.5 in both the old and the new save, so the save time is what tells them
    // apart.
    EXPECT_EQ(rewritten->savedAt, wallClock.now()) << "the running queue is saved at once";
    EXPECT_DOUBLE_EQ(rewritten->position, 83.5);
    advance(10);
    EXPECT_DOUBLE_EQ(controller.playbackTime(), 93.5);
}

TEST_F(PlaybackScenarioTest, NextAndSeekMoveAPendingSessionWithoutTouchingThePlayer) {
    QueueState saved = queueOf(songs(3), 1);
    store.save(PlaybackSession(saved, 83.5, Date(100)));
    playback.setQueue(session.restore()->queue);

    run([this]() { return playback.next(); });
    EXPECT_EQ(playback.queue().currentEntryID, saved.entries[2].id);
    EXPECT_DOUBLE_EQ(playback.displayedPosition(), 0);
    EXPECT_EQ(store.load()->queue.currentEntryID, saved.entries[2].id);
    // Unlike a next on a playing last song, this one starts no station and leaves the pending
    // entry where it is.
    run([this]() { return playback.next(); });
    EXPECT_EQ(playback.queue().currentEntryID, saved.entries[2].id) << "the last entry stays";
    // The step already put the position at 0, and neither a negative nor an infinite seek may move
    // it from there; JSON has no way to write infinity.
    playback.seek(-5);
    EXPECT_DOUBLE_EQ(store.load()->position, 0);
    playback.seek(std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(session.restored()->position, 0);
    EXPECT_FALSE(controller.isActivated()) << "the player stays idle";
}

}  // namespace
}  // namespace playback_scenario_test
}  // namespace lorvane::testing
