// The saved session's validity rule, its resume position and its JSON form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/playback/PlaybackSession.h"
#include "PlaybackTestValues.h"

namespace lorvane {
namespace playback_session_test {
namespace {

using fixtures::numberedQueue;
using fixtures::song;

// Starts from one valid session, alters one part of it at a time and checks what the session then
// reports: whether it may be resumed, where it resumes and what its JSON keeps. sessionAt supplies
// the baseline, three songs with the second current, so a failing case points at the part it
// changed. A test that needs other songs or lengths prepares its own queue, which is taken by
// value and moved into the session. The fixed save time of 100 is what the JSON test expects to
// read back.
PlaybackSession sessionAt(double position, QueueState queue = numberedQueue(3, 2)) {
    return PlaybackSession(std::move(queue), position, Date(100));
}

TEST(PlaybackSessionTest, ValidityNamesEachWayASessionCanBeUnfitToResume) {
    struct Case {
        const char* name;
        std::function<void(PlaybackSession&)> change;
        bool valid;
    };
    // Negative zero passes because it compares equal to zero. The entry limit is met from both
    // sides, 20,000 and 20,001, and numberedQueue spreads the number over two id bytes, so the
    // longer queue fails for its length and not for repeated ids. The shared id is given to the
    // third entry from the first while the second is current, so the current entry can still be
    // found and the repetition alone is at fault.
    const std::vector<Case> cases{
        {"as built", [](PlaybackSession&) {}, true},
        {"negative zero position", [](PlaybackSession& s) { s.position = -0.0; }, true},
        {"version 2", [](PlaybackSession& s) { s.version = 2; }, false},
        {"negative position", [](PlaybackSession& s) { s.position = -1; }, false},
        {"position not a number", [](PlaybackSession& s) { s.position = std::nan(""); }, false},
        {"infinite position", [](PlaybackSession& s) { s.position = std::numeric_limits<double>::infinity(); }, false},
        {"20,000 entries", [](PlaybackSession& s) { s.queue = numberedQueue(20'000, 1); }, true},
        {"20,001 entries", [](PlaybackSession& s) { s.queue = numberedQueue(20'001, 1); }, false},
        {"two entries share an id", [](PlaybackSession& s) { s.queue.entries[2].id = s.queue.entries[0].id; }, false},
        {"no current entry", [](PlaybackSession& s) { s.queue.currentEntryID.reset(); }, false},
        {"current entry not in the queue", [](PlaybackSession& s) { s.queue.currentEntryID = UUID::random(); }, false},
        {"empty queue", [](PlaybackSession& s) { s.queue = QueueState(); }, false},
        {"an album among the entries",
         [](PlaybackSession& s) { s.queue.entries[2].track.id.kind = ResourceKind::album; },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaybackSession session = sessionAt(12);
        c.change(session);
        EXPECT_EQ(session.isValid(), c.valid);
    }
}

TEST(PlaybackSessionTest, ResumesAtLeastOneSecondBeforeTheEndOfAKnownSong) {
    struct Case {
        double position;
        std::optional<double> duration;
        double resume;
    };
    // With a known length the position is held to the length less one second, and never below
    // zero: 179.6 of 180 gives 179, while 0.4 of 0.6 would give -0.4 and so becomes 0. A missing
    // length and a length of 0 both count as unknown, and 500 stays as it is.
    const std::vector<Case> cases{
        {12.5, 180, 12.5}, {179.6, 180, 179}, {0.4, 0.6, 0}, {500, std::nullopt, 500}, {500, 0, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        QueueState queue = numberedQueue(2, 1);
        // The queue was built with its first entry current, so this length is the one the resume
        // position is measured against.
        queue.entries[0].track.duration = c.duration;
        EXPECT_DOUBLE_EQ(sessionAt(c.position, queue).resumePosition(), c.resume);
    }
    EXPECT_EQ(sessionAt(-4).resumePosition(), 0) << "an invalid session resumes at its start";
}

TEST(PlaybackSessionTest, JsonRoundTripsAndRequiresEveryKey) {
    PlaybackSession session = sessionAt(83.5);
    json::Json written = json::encode(session);
    EXPECT_EQ(json::decode<PlaybackSession>(written), session);
    EXPECT_EQ(written["version"], 1);
    EXPECT_EQ(written["savedAt"], 100);

    for (const char* key : {"version", "queue", "position", "savedAt"}) {
        SCOPED_TRACE(key);
        // Each key is taken out of a fresh copy, so exactly one is missing at a time and the error
        // can only come from that key.
        json::Json missing = written;
        missing.erase(key);
        EXPECT_THROW(json::decode<PlaybackSession>(missing), json::DecodingError);
    }
    json::Json extra = written;
    extra["later"] = "ignored";
    EXPECT_EQ(json::decode<PlaybackSession>(extra), session);
}

}  // namespace
}  // namespace playback_session_test
}  // namespace lorvane
