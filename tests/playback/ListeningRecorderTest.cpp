// The listening recorder: seconds credited between samples, sessions opened and closed with the
// player's entries, and the history's artwork repaired from trusted sources.
#include <gtest/gtest.h>

#include "PlaybackTestSupport.h"

namespace lorvane::testing {
namespace listening_recorder_test {
namespace {

// Sampling is done by hand here: a test moves the clocks or the player, calls sample on its own
// recorder, then reads the open session or the history in the current user-data snapshot. Because
// the recorder only measures the gap between two samples, each test must take a first sample to
// open a session before it can expect anything credited or closed. The artwork tests need no
// player: they build snapshots, pass them to the recorder's static functions and compare the
// copies that come back. The last test joins both halves by replacing the current snapshot between
// two commits.
class ListeningRecorderTest : public PlaybackTest {
protected:
    // Only this test's recorder samples.
    ListeningRecorderTest() { controller.didUpdate = nullptr; }

    // Moves the clocks without running anything, so only this test's recorder samples.
    void wait(std::chrono::milliseconds gap, double wallSeconds) {
        // The two clocks move separately so a test can make them disagree, such as two seconds
        // forward on one and an hour back on the other. The first takes a duration, the second
        // plain seconds.
        clock.advance(gap);
        wallClock.advance(wallSeconds);
    }
    // New sessions stand at the front of the history. The history must not be empty here, so call
    // this only after a sample has opened a session.
    const ListeningSession& newest() const { return userData.current->history.front(); }

    // Works on the same user data and clocks as the fixture, so its commits show up in
    // userData.current and both clock moves reach it.
    ListeningRecorder own{userData, clock, wallClock};
};

TEST_F(ListeningRecorderTest, CreditsGapsUpToFiveSecondsCappedByTheWallClock) {
    play(queueOf(songs(1, "long"), 0));
    EXPECT_TRUE(own.sample(controller)) << "a new song: save now";
    ASSERT_TRUE(own.listening());
    EXPECT_EQ(newest().listenedSeconds, 0) << "a session enters the history as it opens";
    struct Step {
        std::chrono::milliseconds gap;
        double wall;
        double credited;
    };
    // The running total goes 2, 7, 7, 7, 10. A gap of exactly 5000 ms still counts in full, while
    // 5001 ms counts for nothing rather than being cut to five seconds. When the wall clock falls
    // back an hour the credit is 0, not negative, and the last step shows that counting resumes
    // from the latest sample.
    const std::vector<Step> steps{{2000ms, 2, 2}, {5000ms, 5, 5}, {5001ms, 5.001, 0}, {2000ms, -3600, 0}, {3000ms, 3, 3}};
    double total = 0;
    for (const Step& step : steps) {
        wait(step.gap, step.wall);
        own.sample(controller);
        total += step.credited;
        EXPECT_DOUBLE_EQ(own.listening()->listenedSeconds, total) << step.gap.count();
    }
}

TEST_F(ListeningRecorderTest, ANewEntryOfTheSameSongOpensANewSession) {
    // One track in two entries: the song's id stays the same across the step, so only the entry
    // can tell the recorder that a new session is due.
    Track twice = song("twice", 100);
    QueueState queue = queueOf({twice, twice}, 0);
    play(queue);
    own.sample(controller);
    // Copied before the step, because listening() gives the new session once the next sample has
    // run.
    UUID first = own.listening()->id;
    run([this]() { return controller.step(1); });
    EXPECT_TRUE(own.sample(controller)) << "the entry changed: save now";
    ASSERT_TRUE(own.listening());
    EXPECT_NE(own.listening()->id, first);
    // The second session was put in front, which moves the first to index 1.
    ASSERT_EQ(userData.current->history.size(), 2u);
    EXPECT_TRUE(userData.current->history[1].endedAt) << "the first session was closed";
    // Both samples together asked for exactly one cloud sync, although one session was opened and
    // then closed and another opened.
    EXPECT_EQ(userData.cloudSyncs, 1);
}

TEST_F(ListeningRecorderTest, StoppingCommitsAndAsksForASaveAndIgnoredSongsOpenNothing) {
    play(queueOf(songs(1), 0));
    own.sample(controller);
    // Pauses the song that is playing; the sample after it must close the session and ask for a
    // save.
    run([this]() { return controller.togglePlayPause(); });
    EXPECT_TRUE(own.sample(controller));
    EXPECT_EQ(userData.saved.back(), false) << "history saves never sync themselves";

    // A second recorder over the same user data, with a filter that turns away whatever track it
    // is shown.
    ListeningRecorder ignoring{userData, clock, wallClock};
    ignoring.ignores = [](const Track&) { return true; };
    // Starts the song again, so the ignoring recorder has a playing track to turn away.
    run([this]() { return controller.togglePlayPause(); });
    EXPECT_TRUE(ignoring.sample(controller));
    EXPECT_FALSE(ignoring.listening());
    EXPECT_TRUE(ignoring.sample(controller)) << "a current track without a session: save on every step";
}

TEST_F(ListeningRecorderTest, HistoryArtworkIsRepairedFromTrustedAddressesOfTheSameSong) {
    // Takes the track by value, so the song passed in keeps its own artwork.
    auto withArt = [](Track track, const char* url) {
        track.artworkURL = URL::make(url);
        return track;
    };
    UserSnapshot snapshot;
    snapshot.library.push_back(withArt(song("a"), "https://is1.mzstatic.com/a.jpg"));
    // The only address this song has uses the library's own scheme, which tests that such an
    // address is lent when there is nothing better.
    Track libraryOnly(Track::Parts{.id = ResourceID{"l.b", ResourceKind::song, ResourceOrigin::library},
                                   .title = "B",
                                   .artworkURL = URL::make("musiclibrary://b")});
    snapshot.library.push_back(libraryOnly);
    // Same song and path as the library's, but over http: having an address is not enough to keep
    // it, and the https one replaces it.
    snapshot.history.push_back(ListeningSession{UUID::random(), withArt(song("a"), "http://is1.mzstatic.com/a.jpg"),
                                                Date(0), std::nullopt, 0});
    Track bare = libraryOnly;
    bare.artworkURL.reset();
    snapshot.history.push_back(ListeningSession{UUID::random(), bare, Date(0), std::nullopt, 0});
    // No source knows this song, so its missing artwork must stay missing instead of borrowing
    // another song's.
    snapshot.history.push_back(ListeningSession{UUID::random(), song("c"), Date(0), std::nullopt, 0});
    UserSnapshot repaired = ListeningRecorder::collectArtworkSources(snapshot, {});
    EXPECT_EQ(repaired.history[0].track.artworkURL, URL::make("https://is1.mzstatic.com/a.jpg"));
    EXPECT_EQ(repaired.history[1].track.artworkURL, URL::make("musiclibrary://b"));
    EXPECT_EQ(repaired.history[2].track.artworkURL, std::nullopt);
    // Only the history is rewritten; the library that lent the addresses comes back unchanged.
    EXPECT_EQ(repaired.library, snapshot.library);
    EXPECT_EQ(ListeningRecorder::repairedHistoryArtwork(snapshot), repaired) << "a loaded snapshot is repaired alike";
    // An empty result means nothing changed. The second session still holds its musiclibrary
    // address, and that must not count as work left, or each run would report a repair again.
    EXPECT_EQ(ListeningRecorder::repairedHistoryArtwork(repaired), std::nullopt)
        << "once repaired, nothing is left to repair, though one address stays untrusted";
}

TEST_F(ListeningRecorderTest, TheLibraryLendsItsArtworkFirstUnlessALaterSourceIsTrustedWhereItIsNot) {
    const char* trusted = "https://is1.mzstatic.com/library.jpg";
    const char* alsoTrusted = "https://is2.mzstatic.com/later.jpg";
    const char* libraryOwn = "musiclibrary://own";
    const ResourceID libraryID{"l.1", ResourceKind::song, ResourceOrigin::library};
    // Passing no address clears the artwork, which is how a history song is made to need repair.
    auto art = [](Track track, std::optional<std::string> url) {
        track.artworkURL = url ? URL::make(*url) : std::nullopt;
        return track;
    };
    // Carries the catalog id of "c.1" beside its own library id, so a session that knows only the
    // catalog song can still be matched to it.
    const Track librarySong(Track::Parts{.id = libraryID, .title = "L", .catalogID = song("c.1").id});
    struct Row {
        const char* name;
        std::optional<std::string> library;
        std::optional<std::string> later;
        // The history song is asked by its catalog twin's id when true, by its own id otherwise.
        bool byCatalogSong;
        std::optional<std::string> expected;
    };
    const std::vector<Row> rows{
        {"a trusted library address stays before a later trusted one", trusted, alsoTrusted, false, trusted},
        {"the library's own address gives way to a later trusted one", libraryOwn, alsoTrusted, false, alsoTrusted},
        {"the library's own address stays without a trusted one", libraryOwn, std::nullopt, false, libraryOwn},
        {"a later source serves a song the library has no address for", std::nullopt, alsoTrusted, false, alsoTrusted},
        {"the catalog twin finds the library song's address", trusted, std::nullopt, true, trusted},
    };
    for (const Row& row : rows) {
        UserSnapshot snapshot;
        snapshot.library.push_back(art(librarySong, row.library));
        // In the last row the session holds the catalog song, whose id differs from the library
        // song's; the match has to go through catalogID.
        const Track asked = row.byCatalogSong ? song("c.1") : librarySong;
        snapshot.history.push_back(ListeningSession{UUID::random(), art(asked, std::nullopt), Date(0), std::nullopt, 0});
        std::vector<Track> sources;
        if (row.later) sources.push_back(art(row.byCatalogSong ? song("c.1") : librarySong, row.later));
        // Built from the very library in the snapshot, since the repair looks library songs up
        // through it.
        const LibrarySongIndex index(snapshot.library);
        const UserSnapshot repaired = ListeningRecorder::collectArtworkSources(snapshot, index, sources);
        EXPECT_EQ(repaired.history[0].track.artworkURL, row.expected ? URL::make(*row.expected) : std::nullopt) << row.name;
        // The overload without an index must give the same result as the one handed a ready index.
        EXPECT_EQ(ListeningRecorder::collectArtworkSources(snapshot, sources), repaired) << row.name;
        // The start's repair reads only the library songs sharing a key with the session.
        const UserSnapshot fromLibrary = ListeningRecorder::collectArtworkSources(snapshot, index, {});
        // Without a change there is no snapshot to return, so value_or puts the original in its
        // place for the comparison. In the fourth row the library has no address to lend, so the
        // result must be empty; in the other four it must hold a value.
        const std::optional<UserSnapshot> atStart = ListeningRecorder::repairedHistoryArtwork(snapshot);
        EXPECT_EQ(atStart.value_or(snapshot), fromLibrary) << row.name;
        EXPECT_EQ(atStart.has_value(), !(fromLibrary == snapshot)) << row.name;
    }
}

TEST_F(ListeningRecorderTest, CommitsReadTheLibraryThroughTheIndexOfTheCurrentLibrary) {
    Track inLibrary = song("a");
    inLibrary.artworkURL = URL::make("https://is1.mzstatic.com/a.jpg");
    UserSnapshot stored;
    stored.library.push_back(inLibrary);
    // Snapshots are shared as const, so a test changes the user data by putting a whole new
    // snapshot in place.
    userData.current = std::make_shared<const UserSnapshot>(stored);
    Track playing = song("a");
    // Without artwork of its own, the playing song can only get the address from the library.
    playing.artworkURL.reset();
    play(queueOf({playing}, 0));
    own.sample(controller);
    EXPECT_EQ(newest().track.artworkURL, inLibrary.artworkURL) << "the open session takes the library's address";
    EXPECT_TRUE(own.librarySongs().indexes(userData.current->library));

    // A copy of the current snapshot keeps the open session in its history, so finish still has a
    // session to commit after the library is replaced.
    UserSnapshot relisted = *userData.current;
    relisted.library = std::vector<Track>{song("b")};
    userData.current = std::make_shared<const UserSnapshot>(relisted);
    own.finish();
    EXPECT_TRUE(own.librarySongs().indexes(userData.current->library)) << "another library: indexed anew";
    // The old library's song can no longer be found, which shows that the index was rebuilt and
    // not just added to.
    EXPECT_EQ(own.librarySongs().find(inLibrary.id), nullptr);
}

}  // namespace
}  // namespace listening_recorder_test
}  // namespace lorvane::testing
