// The end-of-queue rules and the station run's skip rules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../CoreFixtures.h"
#include "LorvaneCore/playback/ContinuationRun.h"
#include "LorvaneCore/playback/QueueContinuation.h"
#include "PlaybackTestValues.h"

namespace lorvane {
namespace continuation_rules_test {
namespace {

using fixtures::numberedQueue;
using fixtures::song;
using Moment = QueueContinuation::Moment;
using Reason = ContinuationRun::SkipReason;

// Stands for an unknown remaining time: it compares greater than any finite threshold, so such a
// song cannot count as nearly finished.
const double infinity = std::numeric_limits<double>::infinity();

// Remaining is duration minus position and does not go below 0: 180 - 170 gives 10, and 180 - 200
// gives 0. A missing or zero duration, or a position that is not a number, gives infinity.
TEST(QueueContinuationTest, MomentRemainingIsInfiniteWithoutAUsableDuration) {
    EXPECT_EQ(Moment(true, true, 180, 170).remaining, 10);
    EXPECT_EQ(Moment(true, true, 180, 200).remaining, 0) << "a position beyond the song";
    EXPECT_EQ(Moment(true, true, std::nullopt, 10).remaining, infinity);
    EXPECT_EQ(Moment(true, true, 0, 10).remaining, infinity);
    EXPECT_EQ(Moment(true, true, 180, std::nan("")).remaining, infinity);
}

// The queue ends only if the last entry was playing, has now stopped, was nearly over, and more
// than 2 seconds have passed since the last command. The shorter gap suggests that the listener
// caused the stop.
TEST(QueueContinuationTest, TheQueueEndsWhenTheLastSongNearlyPlayedOutAndNoCommandCameLately) {
    struct Case {
        const char* name;
        Moment previous;
        bool playingNow;
        double sinceCommand, sinceMoment;
        bool ends;
    };
    // The time since the observation is taken off what remained, but counts as 30 seconds at most.
    // With 8 s left and 4 s gone, 4 remain and the queue ends; with 40 s left and 60 s gone, 10
    // still remain and it does not. Not-a-number times give false.
    const std::vector<Case> cases{
        {"last song ran out", Moment(true, true, 180, 176), false, 10, 1, true},
        {"a command 1.5 s ago", Moment(true, true, 180, 176), false, 1.5, 1, false},
        {"exactly 2 s since the command", Moment(true, true, 180, 176), false, 2, 1, false},
        {"40 s left, 60 s ago counts as 30", Moment(true, true, 180, 140), false, 100, 60, false},
        {"40 s left, 35 s ago counts as 30", Moment(true, true, 180, 140), false, 100, 35, false},
        {"8 s left, observed 4 s ago", Moment(true, true, 180, 172), false, 10, 4, true},
        {"still playing", Moment(true, true, 180, 176), true, 10, 1, false},
        {"previously paused", Moment(false, true, 180, 176), false, 10, 1, false},
        {"not the last entry", Moment(true, false, 180, 176), false, 10, 1, false},
        {"unknown duration", Moment(true, true, std::nullopt, 176), false, 10, 1, false},
        {"not a number since the command", Moment(true, true, 180, 176), false, std::nan(""), 1, false},
        {"not a number since the moment", Moment(true, true, 180, 176), false, 10, std::nan(""), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QueueContinuation::shouldContinue(c.previous, c.playingNow, c.sinceCommand, c.sinceMoment), c.ends);
    }
}

TEST(QueueContinuationTest, LastEntryNeedsACurrentEntryWithNothingAfterIt) {
    EXPECT_TRUE(QueueContinuation::isLastEntry(numberedQueue(1, 1)));
    EXPECT_FALSE(QueueContinuation::isLastEntry(numberedQueue(1)));
    EXPECT_FALSE(QueueContinuation::isLastEntry(numberedQueue(3, 2)));
    // A current id that matches no entry must not be taken for the last one, even though the queue
    // has entries.
    QueueState unknown = numberedQueue(3);
    unknown.currentEntryID = UUID::random();
    EXPECT_FALSE(QueueContinuation::isLastEntry(unknown));
}

// The search starts at the current entry and goes backwards, passing over entries that are not
// songs or that the predicate rejects. No current entry, or no accepted song, gives no seed.
TEST(QueueContinuationTest, SeedIsTheNearestAllowedSongAtOrBeforeTheCurrentEntry) {
    QueueState queue = numberedQueue(5, 4);
    // The fourth entry is the current one. As a station it cannot be the seed, so the search falls
    // back to s3 at index 2, or to index 1 when s3 is rejected too.
    queue.entries[3].track.id.kind = ResourceKind::station;
    auto allowAllBut = [](std::string raw) {
        return [raw](const Track& track) { return track.id.rawValue != raw; };
    };
    EXPECT_EQ(QueueContinuation::seedTrack(queue, allowAllBut("none")), queue.entries[2].track)
        << "the current entry is no song";
    EXPECT_EQ(QueueContinuation::seedTrack(queue, allowAllBut("s3")), queue.entries[1].track) << "s3 disliked";
    EXPECT_EQ(QueueContinuation::seedTrack(queue, [](const Track&) { return false; }), std::nullopt);
    EXPECT_EQ(QueueContinuation::seedTrack(numberedQueue(3), allowAllBut("none")), std::nullopt);
    EXPECT_EQ(QueueContinuation::seedTrack(QueueState(), allowAllBut("none")), std::nullopt);
}

// 600 heard songs and the seed make 601, and the limit of 500 drops the oldest 101. The list
// therefore starts at song 102, has song 600 at index 498 and ends with the seed.
TEST(ContinuationRunTest, SeedingKeepsTheNewestHeardSongsAndTheSeedLast) {
    std::vector<Track> heard;
    for (int number = 1; number <= 600; ++number) heard.push_back(song(number));
    ContinuationRun run(song(1000), heard);
    ASSERT_EQ(run.heard.size(), 500u);
    EXPECT_EQ(run.heard.front(), song(102));
    EXPECT_EQ(run.heard[498], song(600));
    EXPECT_EQ(run.heard.back(), song(1000));
}

// Both kinds of skip feed the same counter. After three in a row the next song plays whatever the
// tests say, which resets the counter and adds the song to heard; that is why song 8 is refused
// when it comes again.
TEST(ContinuationRunTest, SkipsUnwantedAndHeardSongsButNeverMoreThanThreeInARow) {
    ContinuationRun run(song(1), {song(2)});
    EXPECT_EQ(run.decide(song(2), false), Reason::notWanted) << "unwanted wins over heard";
    EXPECT_EQ(run.decide(song(1), true), Reason::alreadyPlayed);
    EXPECT_EQ(run.decide(song(7), false), Reason::notWanted);
    EXPECT_EQ(run.consecutiveSkips, 3);
    EXPECT_EQ(run.decide(song(8), false), std::nullopt) << "the fourth plays even when disliked";
    EXPECT_EQ(run.consecutiveSkips, 0);
    EXPECT_EQ(run.heard.back(), song(8));
    EXPECT_EQ(run.decide(song(8), true), Reason::alreadyPlayed);
}

// The library copy has its own id but points to the same catalog song, so it counts as heard. The
// match also works the other way: choosing the library copy lets the catalog version through,
// although it was already heard.
TEST(ContinuationRunTest, SameRecordingMatchesByCatalogSongID) {
    ResourceID catalog = fixtures::catalogSong("900");
    Track libraryCopy = fixtures::track(fixtures::librarySong("i.1"), "Copy", std::nullopt, catalog);
    ContinuationRun run(fixtures::track(catalog), {});
    EXPECT_EQ(run.skipReason(libraryCopy, true), Reason::alreadyPlayed);
    run.choose({libraryCopy});
    EXPECT_EQ(run.skipReason(fixtures::track(catalog), true), std::nullopt);
}

// Each play uses up one chosen copy, so a song picked twice still has one left after the first
// decision. Being chosen also outweighs being unwanted.
TEST(ContinuationRunTest, ChosenSongsAreNeverSkippedAndLeaveOneCopyPerPlay) {
    ContinuationRun run(song(1), {});
    run.choose({song(5), song(5)});
    EXPECT_EQ(run.decide(song(5), false), std::nullopt);
    EXPECT_EQ(run.chosen, std::vector<Track>{song(5)});
}

// The run begins with 2, 3, 2 and the seed 1 in heard. Rewinding from song 2 removes both its
// copies, leaving 3 and 1.
TEST(ContinuationRunTest, RewindLetsTheNextSongThroughAndForgetsTheSongLeft) {
    ContinuationRun run(song(1), {song(2), song(3), song(2)});
    run.rewind(song(2));
    EXPECT_EQ(run.heard, (std::vector<Track>{song(3), song(1)}));
    // Song 3 is still in heard, so only the pass granted by rewind lets it play. That pass covers
    // a single decision, and the same song is refused right after.
    EXPECT_EQ(run.decide(song(3), true), std::nullopt) << "the next song is let through";
    EXPECT_EQ(run.decide(song(3), true), Reason::alreadyPlayed) << "the one after is tested again";
    // With no song to forget, rewind still grants the pass for the next one.
    run.rewind(std::nullopt);
    EXPECT_TRUE(run.allowsNextSong);
}

}  // namespace
}  // namespace continuation_rules_test
}  // namespace lorvane
