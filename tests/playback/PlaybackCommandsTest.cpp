// The playback model's commands: the access gate and the chain, play operations, the edit
// path with its refusals, exclusion of disliked and resting songs, and the session it saves.
#include <gtest/gtest.h>

#include <QDir>

#include "LorvaneCore/model/LocalPlaylist.h"
#include "LorvaneCore/model/TrackPreference.h"
#include "PlaybackTestSupport.h"

namespace lorvane::testing {
namespace playback_commands_test {
namespace {

// Each test gives commands to the fixture's playback model, lets the executor work through them,
// and then compares the places that must agree: the queue shown, the controller that plays, the
// failures reported and the session in the store. Commands passed to run are awaited, while edits
// such as addTracks and removeEntry return at once, so the executor has to run before their effect
// on the queue is read. Taste, rest and playlists come from the user-data snapshot, which tests
// replace as a whole. Time moves only when a test advances it, so rests, checkpoints and song ends
// fall on known moments.
class PlaybackCommandsTest : public PlaybackTest {
protected:
    // Copies the current snapshot, adds the preference and puts the copy in its place, as the
    // shared one is const. An earlier preference for the same track is not removed, so call it
    // once for a track. Playback is not told either: a test about pruning must call
    // pruneAfterTasteChange itself.
    void prefer(const Track& track, TrackAffinity affinity, std::optional<Date> restingUntil = std::nullopt) {
        UserSnapshot snapshot = *userData.current;
        snapshot.preferences.push_back(TrackPreference{track, affinity, std::nullopt, std::nullopt, restingUntil});
        userData.current = std::make_shared<const UserSnapshot>(std::move(snapshot));
    }
    // Lists song ids in queue order, since entry ids are random and would be awkward to write out.
    // A song queued twice appears twice.
    std::vector<std::string> queueIDs() const {
        std::vector<std::string> ids;
        for (const QueueEntry& entry : playback.queue().entries) ids.push_back(entry.track.id.rawValue);
        return ids;
    }
};

TEST_F(PlaybackCommandsTest, WithoutAccessPlayCommandsOnlyExplainAndPausingStillWorks) {
    play(queueOf(songs(2), 0));
    // Access is taken away only after the queue has started, so there is something to protect and
    // something to pause.
    access.setCanPlay(false);
    run([this]() { return playback.next(); });
    run([this]() { return playback.playQueue(queueOf(songs(1), 0)); });
    // One explanation for next and one for playQueue. The queue of two staying as it was shows
    // that the second command was stopped before it replaced anything.
    EXPECT_EQ(explanations, 2);
    EXPECT_EQ(queueIDs(), (std::vector<std::string>{"s1", "s2"}));
    run([this]() { return playback.togglePlayPause(nullptr); });
    EXPECT_FALSE(controller.isPlaying()) << "pausing needs no access";
    playback.seek(10);
    EXPECT_EQ(explanations, 2) << "seeking without access explains nothing";
}

TEST_F(PlaybackCommandsTest, AModelWithoutAccessInSampleModeIsInert) {
    AccessState none(true);
    // Shares the controller and the saved session with the fixture's own model, so anything this
    // one let through would show up in them.
    Playback inert({userData, taste, session, controller, recorder, executor, wallClock, none, errors});
    QueueState queue = queueOf(songs(1), 0);
    run([&]() { return inert.playQueue(queue); });
    EXPECT_FALSE(controller.isPlaying());
    inert.setQueue(queue);
    // Even a forced save must leave the store empty, although a queue was just set.
    inert.saveSession(true);
    EXPECT_FALSE(store.load());
}

TEST_F(PlaybackCommandsTest, ACommandSubmittedBeforeAnAccessChangeIsDropped) {
    std::vector<std::string> ran;
    // Both commands wait on the chain until the executor runs. The access generation is renewed
    // between them, so the first belongs to an older generation when its turn comes, and its body
    // must not start.
    playback.schedule([&]() -> async::Task<void> {
        ran.push_back("before");
        co_return;
    });
    access.renewAuthorizationGeneration();
    playback.schedule([&]() -> async::Task<void> {
        ran.push_back("after");
        co_return;
    });
    executor.runUntilIdle();
    EXPECT_EQ(ran, std::vector<std::string>{"after"});
    // A dropped command is not an error, so the user is shown nothing.
    EXPECT_TRUE(failures.empty());
}

TEST_F(PlaybackCommandsTest, PlayingALocalPlaylistLeavesOutExcludedSongsAfterTheChosenOne) {
    std::vector<Track> tracks = songs(7);
    LocalPlaylist playlist{UUID::random(), "Mix", queueOf(tracks).entries, Date(0), Date(0)};
    // The rest on s1 plays no part in the result, because the queue begins at the chosen entry and
    // s1 comes before it. Of the songs after s3, only the disliked s5 is left out, which gives s3,
    // s4, s6, s7.
    prefer(tracks[0], TrackAffinity::neutral, wallClock.now().addingTimeInterval(3600));
    prefer(tracks[4], TrackAffinity::disliked);
    prefer(tracks[2], TrackAffinity::disliked);
    // Read after the prefer calls; a copy taken before them would wipe out the preferences when it
    // is put back.
    UserSnapshot snapshot = *userData.current;
    snapshot.playlists.push_back(playlist);
    userData.current = std::make_shared<const UserSnapshot>(snapshot);
    run([&]() { return playback.playLocalPlaylist(playlist.entries[2].id, playlist.id); });
    EXPECT_EQ(queueIDs(), (std::vector<std::string>{"s3", "s4", "s6", "s7"})) << "the chosen disliked song plays";
    // The queue keeps the playlist's own entry ids, so the chosen entry can be recognized in it.
    EXPECT_EQ(playback.queue().currentEntryID, playlist.entries[2].id);
    EXPECT_EQ(controller.nowPlaying()->id, songID("s3"));
}

TEST_F(PlaybackCommandsTest, AddingSongsIsRefusedWholeWhenOneRests) {
    play(queueOf(songs(2), 0));
    prefer(song("b"), TrackAffinity::neutral, wallClock.now().addingTimeInterval(86400));
    // One resting song refuses the whole batch: neither a nor c is added, and the queue stays s1,
    // s2.
    playback.addTracks({song("a"), song("b"), song("c")}, std::nullopt);
    executor.runUntilIdle();
    EXPECT_EQ(failures, std::vector<std::string>{
                            "This song is excluded from automatic playback. You can still play it directly."});
    EXPECT_EQ(queueIDs(), (std::vector<std::string>{"s1", "s2"}));
    // Moves to the exact moment the rest runs out, so a song is available again at the end time
    // itself and not only after it.
    wallClock.advance(86400);
    // The second argument names the entry the songs go in front of. With s2 given, s1, s2 becomes
    // s1, a, b, s2.
    playback.addTracks({song("a"), song("b")}, playback.queue().entries[1].id);
    executor.runUntilIdle();
    EXPECT_EQ(queueIDs(), (std::vector<std::string>{"s1", "a", "b", "s2"})) << "resting ended: included again";
}

// A queue edit the disk refuses (here the session file cannot be replaced) is shown and logged.
TEST_F(PlaybackCommandsTest, AnEditWhoseSaveIsRefusedIsShownAndLogged) {
    play(queueOf(songs(2), 0));
    const QString file = QString::fromLatin1(PlaybackSessionStore::fileName);
    QDir(folder.path()).remove(file);
    // Puts a folder with something in it where the session file was. A file cannot be moved over a
    // folder that is not empty, so the save after the edit has to fail.
    ASSERT_TRUE(QDir(folder.path()).mkpath(file + "/blocker"));
    playback.addTracks({song("c")}, std::nullopt);
    executor.runUntilIdle();
    EXPECT_EQ(failures.size(), 1u);
    std::size_t logged = 0;
    // Each matching line adds one to the count, so the check below asks for exactly one log line
    // per failure shown.
    for (const std::string& line : logSink->messages()) logged += line.find("Playback command failed") != std::string::npos;
    EXPECT_EQ(logged, failures.size());
}

TEST_F(PlaybackCommandsTest, RemovingTheCurrentEntryIsRefusedAndOthersGo) {
    QueueState queue = queueOf(songs(3), 0);
    play(queue);
    playback.removeEntry(queue.entries[0].id);
    // The refusal is there at once, before the executor has had a turn.
    EXPECT_EQ(failures, std::vector<std::string>{"Skip the current song before removing it from the queue."});
    // Taken after the refused removal, so the check below measures the accepted edit alone.
    std::int64_t revision = playback.queue().revision;
    playback.removeEntry(queue.entries[2].id);
    executor.runUntilIdle();
    EXPECT_EQ(queueIDs(), (std::vector<std::string>{"s1", "s2"}));
    EXPECT_EQ(playback.queue().revision, revision + 1);
    EXPECT_EQ(store.load()->queue, playback.queue()) << "an edit saves at once";
}

TEST_F(PlaybackCommandsTest, PruningAfterATasteChangeDropsOnlyUpcomingExcludedSongs) {
    // Plays from the second entry, which leaves s1 behind the current song and s3 to s5 ahead of
    // it. The dislike on s1 therefore changes nothing, while the resting s5 is dropped.
    QueueState queue = queueOf(songs(5), 1);
    play(queue);
    prefer(queue.entries[0].track, TrackAffinity::disliked);
    prefer(queue.entries[4].track, TrackAffinity::neutral, wallClock.now().addingTimeInterval(60));
    std::int64_t revision = playback.queue().revision;
    playback.pruneAfterTasteChange();
    executor.runUntilIdle();
    EXPECT_EQ(queueIDs(), (std::vector<std::string>{"s1", "s2", "s3", "s4"}));
    // One prune is one edit, however many songs it takes out.
    EXPECT_EQ(playback.queue().revision, revision + 1);
    EXPECT_TRUE(controller.isPlaying());
}

// A change of taste on a song in the queue, and where the song sits; "x" is the song, the queue
// plays from its first entry.
struct TasteChangeCase {
    // Picks the steps the test takes: "rest" and "dislike" make one change, "unrest" and "like"
    // make one and then take it back. The place below only labels the case.
    const char* change;
    const char* place;
    std::vector<std::string> queue;
    // What the queue keeps, shown and saved alike; all but its first entry then play in order.
    std::vector<std::string> kept;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's namespace.
// Without it, a failed case would be printed as raw bytes.
void PrintTo(const TasteChangeCase& row, std::ostream* out) { *out << row.change << " " << row.place; }

class TasteChangeTest : public PlaybackCommandsTest, public ::testing::WithParamInterface<TasteChangeCase> {
protected:
    // Stands for what the user's taste says of the song now; the taste tells playback each time.
    // The first change is also saved at once, as a quit on the same turn saves it, before the
    // prune has had its turn.
    void setPreference(const Track& track, TrackAffinity affinity, bool resting) {
        UserSnapshot snapshot = *userData.current;
        std::vector<TrackPreference> preferences = snapshot.preferences.toVector();
        // Removes what was said of the song before, so a second change replaces the first. With
        // both in the list, "unrest" would still find the old rest.
        std::erase_if(preferences, [&](const TrackPreference& kept) { return kept.id() == track.id; });
        snapshot.preferences = std::move(preferences);
        std::optional<Date> until;
        if (resting) until = wallClock.now().addingTimeInterval(TrackPreference::restDuration);
        snapshot.preferences.push_back(TrackPreference{track, affinity, std::nullopt, std::nullopt, until});
        userData.current = std::make_shared<const UserSnapshot>(std::move(snapshot));
        // Only puts the prune on the chain. Until the executor runs, the queue shown may still
        // hold the song, and that is the moment the save below is meant to catch.
        playback.pruneAfterTasteChange();
        // Only the first change is caught this way. For "unrest" and "like" that is the rest or
        // the dislike, so the saved queue must already lack the upcoming song before the second
        // change arrives.
        if (!savedAtQuit) {
            playback.saveSession(true);
            savedAtQuit = savedIDs();
        }
        executor.runUntilIdle();
    }
    // Gives an empty list both when no session is stored and when the stored queue is empty.
    std::vector<std::string> savedIDs() {
        std::vector<std::string> ids;
        if (std::optional<PlaybackSession> saved = store.load()) {
            for (const QueueEntry& entry : saved->queue.entries) ids.push_back(entry.track.id.rawValue);
        }
        return ids;
    }
    // Stays without a value until the first change has been saved, which is how setPreference
    // tells the first call from a later one.
    std::optional<std::vector<std::string>> savedAtQuit;
};

TEST_P(TasteChangeTest, TheSongLeavesTheQueueThatPlaysAndTheSavedOneWithTheShownOne) {
    const TasteChangeCase& row = GetParam();
    std::vector<Track> tracks;
    for (const std::string& id : row.queue) tracks.push_back(song(id));
    play(queueOf(tracks, 0));
    const Track x = song("x");
    // Turned into a string so that == compares the words and not the pointers. A word none of the
    // branches knows would change nothing and leave savedAtQuit without a value, so the case would
    // fail.
    const std::string change = row.change;
    if (change == "rest") setPreference(x, TrackAffinity::neutral, true);
    if (change == "dislike") setPreference(x, TrackAffinity::disliked, false);
    if (change == "unrest") {
        setPreference(x, TrackAffinity::neutral, true);
        setPreference(x, TrackAffinity::neutral, false);
    }
    if (change == "like") {
        setPreference(x, TrackAffinity::disliked, false);
        setPreference(x, TrackAffinity::liked, false);
    }
    ASSERT_TRUE(failures.empty()) << failures.front();

    EXPECT_EQ(queueIDs(), row.kept) << "Up next";
    EXPECT_EQ(savedIDs(), row.kept) << "what the next start restores";
    EXPECT_EQ(savedAtQuit, row.kept) << "what a quit right after the change leaves the next start";

    // The first song ends by itself; Next moves on from there.
    std::vector<std::string> played;
    // What should play after the first entry: s1, s3, s4 gives s3, s4. The list of kept songs must
    // have at least one entry for begin() + 1 to be valid.
    const std::vector<std::string> expected(row.kept.begin() + 1, row.kept.end());
    advance(181);
    // The dash stands for a player with nothing playing, so a queue that ends too early shows up
    // in the comparison instead of crashing on an empty optional.
    played.push_back(controller.nowPlaying() ? controller.nowPlaying()->id.rawValue : "-");
    // Counts songs asked for and not songs found, so the loop ends even if the player stops moving
    // on.
    while (played.size() < expected.size()) {
        run([this]() { return playback.next(); });
        played.push_back(controller.nowPlaying() ? controller.nowPlaying()->id.rawValue : "-");
    }
    EXPECT_EQ(played, expected);
    EXPECT_TRUE(failures.empty()) << failures.front();
}

std::vector<TasteChangeCase> tasteChangeCases() {
    struct Place {
        const char* name;
        std::vector<std::string> queue;
        std::vector<std::string> pruned;
    };
    // The current entry stays whatever the change; an upcoming one goes once taste keeps it out,
    // and taking the rest or the dislike back does not bring it into the queue again.
    const std::vector<Place> places{
        {"current", {"x", "s2", "s3", "s4"}, {"x", "s2", "s3", "s4"}},
        {"next", {"s1", "x", "s3", "s4"}, {"s1", "s3", "s4"}},
        {"later", {"s1", "s2", "s3", "x", "s5"}, {"s1", "s2", "s3", "s5"}},
        {"twice", {"x", "s2", "x", "s4"}, {"x", "s2", "s4"}},
    };
    std::vector<TasteChangeCase> cases;
    // Four changes in four places make sixteen cases. The expected queue depends only on the
    // place, as a change taken back gives the same result as one that lasts.
    for (const char* change : {"rest", "dislike", "unrest", "like"}) {
        for (const Place& place : places) cases.push_back({change, place.name, place.queue, place.pruned});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, TasteChangeTest, ::testing::ValuesIn(tasteChangeCases()),
                         [](const ::testing::TestParamInfo<TasteChangeCase>& info) {
                             // Gives names such as rest_current. GoogleTest needs each name to be
                             // unique and allows only letters, digits and underscores, so the
                             // words in both lists must keep to that.
                             return std::string(info.param.change) + "_" + info.param.place;
                         });

TEST_F(PlaybackCommandsTest, AStationEmptiesTheQueueAndTheStoredSessionUntilTheNextQueue) {
    play(queueOf(songs(2), 0));
    ASSERT_TRUE(store.load());
    // A station replaces the queue, and the stored session goes with it; otherwise the next start
    // would bring back songs the user had left.
    run([this]() { return playback.playStation(stationOf("x")); });
    EXPECT_TRUE(playback.queue().entries.empty());
    EXPECT_FALSE(store.load());
    playback.saveSession(true);
    EXPECT_FALSE(store.load()) << "a station is never saved";
    std::vector<Track> chosen;
    QObject::connect(&playback, &Playback::choseForStation, [&](const std::vector<Track>& songs) { chosen = songs; });
    // While a station plays, songs are not queued but passed on through choseForStation. The
    // signal arrives before the executor runs, and the queue is still empty afterwards.
    playback.addTracks({song("a")}, std::nullopt);
    EXPECT_EQ(chosen, std::vector<Track>{song("a")});
    executor.runUntilIdle();
    EXPECT_TRUE(playback.queue().entries.empty());
    play(queueOf(songs(1), 0));
    EXPECT_TRUE(store.load());
}

TEST_F(PlaybackCommandsTest, PlayingAnUnknownEntryWithAnIdlePlayerReportsIt) {
    // Sets a queue without starting it, so the player is idle when asked for an entry id that is
    // not in the queue.
    playback.setQueue(queueOf(songs(2)));
    run([this]() { return playback.playEntry(UUID::random()); });
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_FALSE(controller.isPlaying());
}

TEST_F(PlaybackCommandsTest, PlayOnAnIdleQueuePlaysFromItsFirstEntryAndOnAnEmptyOneFromThePage) {
    // The third entry is marked as current, yet Play on an idle player must begin with s1.
    QueueState queue = queueOf(songs(3), 2);
    playback.setQueue(queue);
    run([this]() { return playback.togglePlayPause(nullptr); });
    EXPECT_EQ(controller.nowPlaying()->id, songID("s1"));

    playback.setQueue(QueueState());
    // The empty queue alone is not enough, because the controller still holds the song it was
    // playing.
    controller.reset();
    bool pagePlayed = false;
    auto page = [&]() -> async::Task<void> {
        pagePlayed = true;
        co_return;
    };
    // The remote command has no page to offer, so on an empty queue it does nothing. The same
    // toggle with a page given to it runs the page.
    run([this]() { return playback.remoteTogglePlayPause(); });
    EXPECT_FALSE(pagePlayed);
    run([&]() { return playback.togglePlayPause(page); });
    EXPECT_TRUE(pagePlayed);
}

TEST_F(PlaybackCommandsTest, CheckpointsWhilePlayingComeAtMostEveryThirtySeconds) {
    play(queueOf(songs(2), 0));
    Date first = store.load()->savedAt;
    // After 20 seconds no new checkpoint is due. Another 12 make 32, past the thirty-second limit,
    // so exactly then the saved time must have moved on.
    advance(20);
    EXPECT_EQ(store.load()->savedAt, first);
    advance(12);
    EXPECT_GT(store.load()->savedAt, first);
    // The checkpoint is saved while the song runs, so its position may lie about two seconds to
    // either side of 30.
    EXPECT_NEAR(store.load()->position, 30, 2.01);
}

TEST_F(PlaybackCommandsTest, DisplayedValuesFollowAPendingSession) {
    QueueState queue = queueOf({song("a", 180)}, 0);
    // Written straight to the store, so restoring it leaves a session that is known but has not
    // been played.
    store.save(PlaybackSession(queue, 179.6, Date(0)));
    playback.setQueue(session.restore()->queue);
    // The stored 179.6 is shown as 179. The check at the end of this test finds the fraction still
    // in the store, so only the display drops it.
    EXPECT_DOUBLE_EQ(playback.displayedPosition(), 179);
    EXPECT_EQ(playback.displayedTrack(), song("a", 180));
    playback.setPreviewTrack(song("preview", std::nullopt));
    EXPECT_DOUBLE_EQ(playback.displayedDuration(), 180) << "a preview without duration falls back to the session";
    playback.saveSession(true);
    EXPECT_DOUBLE_EQ(store.load()->position, 179.6) << "a pending session is not overwritten";
}

// The position the bar and the desktop's player are given never passes the length shown beside
// it, whatever the player's clock says: a song of unknown length (which the player plays for its
// own default time) stands at 0, and a player's song that runs longer than the song shown stops
// at the shown length.
TEST_F(PlaybackCommandsTest, TheShownPositionStaysWithinTheShownLength) {
    struct Case {
        const char* name;
        std::optional<double> length;
        std::optional<double> playerLength;
        double played;
        double shown;
    };
    const std::vector<Case> cases{
        {"within a known song", 180, 180, 30, 30},
        {"a song of unknown length", std::nullopt, std::nullopt, 30, 0},
        {"the player's song runs longer than the song shown", 100, 200, 150, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The address of c minus the start of the vector is its index, giving p0, p1 and p2. This
        // works only because c is a reference into cases and not a copy. Separate ids keep one
        // case's length from reaching another.
        const std::string id = std::string("p") + std::to_string(&c - cases.data());
        // Sets the length the player is told, apart from the one the queued song shows. In the
        // last case 150 seconds have played of the player's 200, but the song shown has only 100,
        // so 100 is the answer.
        catalog.lengths[id] = c.playerLength;
        play(queueOf({song(id, c.length)}, 0));
        advance(c.played);
        EXPECT_DOUBLE_EQ(playback.displayedDuration(), c.length.value_or(0));
        // The displayed position may trail by up to two seconds, while the live one must match to
        // a hundredth. The upper limit below has no such tolerance.
        EXPECT_NEAR(playback.displayedPosition(), c.shown, 2) << "the bar's clock and slider";
        EXPECT_NEAR(playback.livePosition(), c.shown, 0.01) << "the desktop's player";
        EXPECT_LE(playback.displayedPosition(), c.length.value_or(0));
    }
}

// A station that gives nothing to play is refused with the player's fixed text, and nothing plays:
// not the station, nor the queue that played before it.
TEST_F(PlaybackCommandsTest, AStationWithNothingToPlayIsRefusedAndNothingPlays) {
    play(queueOf(songs(2), 0));
    // Makes the source give no songs for the station asked for next.
    stationTracks.silent.insert("ra.none");
    run([this]() { return playback.playStation(stationOf("none")); });
    EXPECT_EQ(failures, std::vector<std::string>{"Playback could not be updated. Please try again."});
    EXPECT_FALSE(controller.isPlaying());
    EXPECT_FALSE(playback.stationResource());
    EXPECT_FALSE(playback.displayedTrack());
    // Time passes to show that the clock of the queue that played before is not still running
    // behind the empty display.
    advance(5);
    EXPECT_DOUBLE_EQ(playback.displayedPosition(), 0);
}

// Songs added to the queue with nothing played are kept as the user built them: saved after each
// edit and at the quit, restored as the same queue with nothing in the now-playing bar, and Play
// starts it from its first song.
TEST_F(PlaybackCommandsTest, AQueueBuiltWithoutPlayingIsKeptAcrossARestart) {
    playback.addTracks(songs(2), std::nullopt);
    executor.runUntilIdle();
    // Stops here if the songs were not added, as the next edit takes the id of entry 0.
    ASSERT_EQ(playback.queue().entries.size(), 2u);
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.load()->queue, playback.queue()) << "saved after the edit";
    // Goes in front of the first entry, so the queue becomes s3, s1, s2; that is why Play starts
    // with s3 at the end.
    playback.addTracks({song("s3")}, playback.queue().entries[0].id);
    executor.runUntilIdle();
    playback.saveSession(true);
    const QueueState built = playback.queue();
    EXPECT_EQ(store.load()->queue, built);

    // A second session object over the same store takes the part of the next start: it can know
    // only what was saved.
    SavedSession restarted(store, clock, wallClock);
    const auto restored = restarted.restore();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->queue, built);
    // The queue comes back, but there is no restored session to show, since nothing had been
    // played.
    EXPECT_FALSE(restarted.restored());

    // Emptied by anything but the user's edit (access lost), the kept queue stays for the next start.
    playback.setQueue(QueueState());
    // Even a forced save leaves the stored queue alone here, because setQueue is not an edit by
    // the user. Removing the songs one by one does clear it, as the next test shows.
    playback.saveSession(true);
    EXPECT_EQ(store.load()->queue, built);
    playback.setQueue(restored->queue);
    run([this]() { return playback.togglePlayPause(nullptr); });
    EXPECT_EQ(controller.nowPlaying()->id, songID("s3"));
    // The queue saved before had not been started. Once it plays, the stored session names the
    // current entry.
    EXPECT_EQ(store.load()->queue.currentEntryID, playback.queue().entries[0].id) << "the played queue replaces it";
}

TEST_F(PlaybackCommandsTest, RemovingEverySongOfAQueueNotStartedForgetsIt) {
    playback.addTracks(songs(1), std::nullopt);
    executor.runUntilIdle();
    ASSERT_TRUE(store.load());
    // Nothing has been started, so the only entry can be removed without the refusal that protects
    // a current song. As this is the user's own edit, the stored session goes too.
    playback.removeEntry(playback.queue().entries[0].id);
    executor.runUntilIdle();
    EXPECT_TRUE(playback.queue().entries.empty());
    EXPECT_FALSE(store.load());
    EXPECT_TRUE(failures.empty());
}

TEST_F(PlaybackCommandsTest, ResetForgetsPlaybackButKeepsTheQueue) {
    QueueState queue = queueOf(songs(2), 0);
    play(queue);
    playback.reset();
    // The reset needs its turn on the executor before the store, the player and the recorder can
    // be checked.
    executor.runUntilIdle();
    // Compared as a whole, so the current entry and the revision must survive the reset as well as
    // the songs.
    EXPECT_EQ(playback.queue(), queue);
    EXPECT_FALSE(store.load());
    EXPECT_FALSE(controller.isPlaying());
    EXPECT_FALSE(recorder.listening());
}

}  // namespace
}  // namespace playback_commands_test
}  // namespace lorvane::testing
