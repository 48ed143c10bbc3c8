// The states the row's controls, the song actions menu and the now-playing bar derive from the
// models: feedback buttons against the stored preference, menu entries, the transport enable
// matrix and the slider, and one seek per scrub.
#include <gtest/gtest.h>

#include <limits>

#include "TrackDoubles.h"

#include "Lorvane/tracks/FeedbackState.h"
#include "Lorvane/tracks/NowPlayingState.h"
#include "Lorvane/tracks/TrackActionsState.h"
#include "Lorvane/tracks/TrackAttributionView.h"
#include "Lorvane/tracks/TrackCredits.h"

namespace lorvane {
namespace track_states_test {
namespace {

// A fixed moment, so that rest ends are exact offsets from it and the boundary case does not
// depend on the real clock.
const Date now(800'000'000);

Track song() { return Track(Track::Parts{.id = ResourceID{"s1"}, .title = "Song", .artist = "A"}); }

// The rest end is given in seconds from now: negative is already over, 0 ends at this very moment,
// and no value means that no rest was ever set.
TrackPreference preference(TrackAffinity affinity, std::optional<double> restEndsIn) {
    return test::preference(song(), affinity,
                            restEndsIn ? std::optional(now.addingTimeInterval(*restEndsIn)) : std::nullopt);
}

// The name doubles as the identifier, so artists with different names are different resources.
MusicResource artist(const std::string& name) {
    return MusicResource{.id = ResourceID{name, ResourceKind::artist, ResourceOrigin::catalog}, .title = name};
}

// Each case runs through both steps: the credits are chosen from the library and the store, then
// the view turns them into a line, falling back to the track's own texts for what the credits
// leave out.
TEST(TrackCredits, TheLibraryWinsEvenEmptyThenTheStoreThenTheArtistText) {
    const MusicResource album{.id = ResourceID{"x", ResourceKind::album, ResourceOrigin::catalog}, .title = "X"};
    const SongAttribution stored{.id = ResourceID{"s1"}, .artists = {artist("C"), artist("D")}, .album = album};
    struct Case {
        const char* name;
        // An absent list and an empty one differ. Absent lets the store's artists through; empty
        // is an answer from the library that hides them.
        std::optional<std::vector<MusicResource>> library;
        std::optional<SongAttribution> stored;
        QString line;  // with the album shown
        bool needsLookup;
    };
    // In the second case the empty library list suppresses C and D, so the artist text "Artist" is
    // shown, yet the stored album X still replaces Y. Only a library that names artists makes a
    // lookup unnecessary; having a stored attribution does not.
    const Case cases[] = {
        {"library [A, B]", std::vector{artist("A"), artist("B")}, std::nullopt, "A, B \u00B7 Y", false},
        {"library empty, store [C, D]", std::vector<MusicResource>{}, stored, "Artist \u00B7 X", true},
        {"store [C, D] with album X", std::nullopt, stored, "C, D \u00B7 X", true},
        {"nothing known", std::nullopt, std::nullopt, "Artist \u00B7 Y", true},
    };
    for (const Case& c : cases) {
        // The artist and album texts here are the last resort, seen together as "Artist · Y" when
        // neither source knows anything.
        Track track(Track::Parts{.id = ResourceID{"s1"}, .title = "Song", .artist = "Artist", .album = "Y"});
        const TrackCredits credits = TrackCredits::of(c.library, c.stored);
        EXPECT_EQ(credits.needsLookup, c.needsLookup) << c.name;
        TrackAttributionView view(true, QFont(), {});
        view.setTrack(track, credits.artists, credits.album);
        EXPECT_EQ(view.text(), c.line) << c.name;
    }
}

TEST(FeedbackState, FollowsAffinityAndRestAtTheMoment) {
    // Like and dislike follow the affinity alone, and rest follows only its end time, so a song
    // can be liked and resting at once. A rest counts while its end is later than now: 60 seconds
    // ahead is active, 0 and -60 are not.
    const struct {
        const char* name;
        std::optional<TrackPreference> preference;
        bool like, rest, dislike;
    } cases[] = {
        {"none", std::nullopt, false, false, false},
        {"neutral", preference(TrackAffinity::neutral, std::nullopt), false, false, false},
        {"liked", preference(TrackAffinity::liked, std::nullopt), true, false, false},
        {"disliked", preference(TrackAffinity::disliked, std::nullopt), false, false, true},
        {"resting", preference(TrackAffinity::neutral, 60), false, true, false},
        {"liked and resting", preference(TrackAffinity::liked, 60), true, true, false},
        {"rest ends now", preference(TrackAffinity::disliked, 0), false, false, true},
        {"rest ended", preference(TrackAffinity::neutral, -60), false, false, false},
    };
    for (const auto& c : cases) {
        // A null pointer means that the song has no stored preference, and it must give the same
        // inactive buttons as a neutral one.
        const auto state = FeedbackState::of(c.preference ? &*c.preference : nullptr, QStringLiteral("Song"), now);
        EXPECT_EQ(state.like.active, c.like) << c.name;
        EXPECT_EQ(state.rest.active, c.rest) << c.name;
        EXPECT_EQ(state.dislike.active, c.dislike) << c.name;
        // What a press on the rest button would do has to agree with how the button looks: it ends
        // the rest exactly when the moon is filled.
        EXPECT_EQ(state.restEndsRest(), c.rest) << c.name;
        EXPECT_EQ(state.like.symbol, c.like ? "hand.thumbsup.fill" : "hand.thumbsup") << c.name;
        EXPECT_EQ(state.rest.symbol, c.rest ? "moon.fill" : "moon") << c.name;
        EXPECT_EQ(state.rest.help, c.rest ? "End rest" : "Rest for 90 days") << c.name;
        // The title sits in a different place in each wording, at the end after "for" or in the
        // middle before it, so the label cannot be made by appending the title to the help text.
        EXPECT_EQ(state.rest.accessibleLabel, c.rest ? "End rest for Song" : "Rest Song for 90 days") << c.name;
        EXPECT_EQ(state.dislike.symbol, c.dislike ? "hand.thumbsdown.fill" : "hand.thumbsdown") << c.name;
    }
    const auto none = FeedbackState::of(nullptr, QStringLiteral("Song"), now);
    EXPECT_EQ(none.like.help, "Like");
    EXPECT_EQ(none.like.accessibleLabel, "Like Song");
    EXPECT_EQ(none.dislike.help, "Dislike");
    EXPECT_EQ(FeedbackState::buttonSize(FeedbackState::Variant::compact), QSizeF(27, 28));
    EXPECT_EQ(FeedbackState::spacing(FeedbackState::Variant::compact), 2);
    EXPECT_EQ(FeedbackState::buttonSize(FeedbackState::Variant::regular), QSizeF(32, 32));
    EXPECT_EQ(FeedbackState::spacing(FeedbackState::Variant::regular), 16);
}

// A reader speaks the labels as they are: a song without a title (the bar before anything plays)
// leaves no dangling or doubled space, and the title's own edge spaces are not read.
TEST(FeedbackState, LabelsCarryNoStraySpaces) {
    // Kept in a variable of its own because the cases below hold pointers to it.
    const auto resting = preference(TrackAffinity::neutral, 60);
    // The title is trimmed before it is joined, so a title of two spaces behaves like an empty
    // one. Without a title the joining word goes as well: "End rest for Song" becomes "End rest",
    // not "End rest for".
    const struct {
        const char* title;
        const TrackPreference* preference;
        const char *like, *rest, *dislike;
    } cases[] = {
        {"", nullptr, "Like", "Rest for 90 days", "Dislike"},
        {"  ", nullptr, "Like", "Rest for 90 days", "Dislike"},
        {"", &resting, "Like", "End rest", "Dislike"},
        {" Song ", nullptr, "Like Song", "Rest Song for 90 days", "Dislike Song"},
        {"Song ", &resting, "Like Song", "End rest for Song", "Dislike Song"},
    };
    for (const auto& c : cases) {
        const auto state = FeedbackState::of(c.preference, QString::fromUtf8(c.title), now);
        EXPECT_EQ(state.like.accessibleLabel, c.like) << '"' << c.title << '"';
        EXPECT_EQ(state.rest.accessibleLabel, c.rest) << '"' << c.title << '"';
        EXPECT_EQ(state.dislike.accessibleLabel, c.dislike) << '"' << c.title << '"';
    }
}

TEST(TrackActionsState, EndRestOnlyWhileARestIsSetAndPlaylistsInStoredOrder) {
    using Action = TrackActionsState::Action;
    // Neither a preference nor a playlist: the smallest menu, whose order also fixes the positions
    // 1 and 2 used further down.
    const auto plain = TrackActionsState::of(nullptr, {});
    std::vector<Action> actions;
    for (const auto& entry : plain.entries) actions.push_back(entry.action);
    EXPECT_EQ(actions, (std::vector{Action::addToQueue, Action::addToPlaylist, Action::like, Action::dislike,
                                    Action::rest}));
    // The playlist entry stays in the menu and is only disabled, so the entries after it keep
    // their places.
    EXPECT_FALSE(plain.entries[1].enabled) << "no local playlist";
    EXPECT_EQ(plain.entries[2].title, "Like");

    // This rest ended a day before the fixed moment. The menu is given no clock to compare with,
    // so a rest that is set offers its end even when it is over, while the feedback buttons, which
    // do get the moment, would show it as inactive.
    const auto ended = preference(TrackAffinity::liked, -86400);
    const auto resting = preference(TrackAffinity::neutral, 86400);
    EXPECT_TRUE(TrackActionsState::of(&ended, {}).shows(Action::endRest)) << "a past rest still shows";
    EXPECT_TRUE(TrackActionsState::of(&resting, {}).shows(Action::endRest));
    // The entry at position 2 must not turn into an "Unlike" for a song that is already liked.
    EXPECT_FALSE(TrackActionsState::of(&ended, {}).entries[2].title.contains(QStringLiteral("Unlike")));
    const auto liked = preference(TrackAffinity::liked, std::nullopt);
    EXPECT_FALSE(TrackActionsState::of(&liked, {}).shows(Action::endRest));

    // The first name contains markup characters and has to reach the state unescaped and
    // unchanged.
    const std::vector<LocalPlaylist> playlists = {test::playlist("<b>B</b> & Co"), test::playlist("Two")};
    const auto state = TrackActionsState::of(nullptr, playlists);
    EXPECT_TRUE(state.entries[1].enabled);
    ASSERT_EQ(state.playlists.size(), 2u);
    EXPECT_EQ(state.playlists[0].name, "<b>B</b> & Co");
    // Compared by identifier, so the state must keep the given playlists in their order and not
    // only their names.
    EXPECT_EQ(state.playlists[1].id, playlists[1].id);
}

TEST(NowPlayingState, TransportEnableMatrix) {
    // Previous and next need a playable queue and no preparation under way. Play/pause also works
    // when something is playing that could not be started again, so that it can still be paused;
    // preparing disables all three.
    const struct {
        bool canPlay, isPlaying, isPreparing;
        bool previous, playPause, next;
    } cases[] = {
        {true, false, false, true, true, true},     {true, true, false, true, true, true},
        {false, true, false, false, true, false},   {false, false, false, false, false, false},
        {true, true, true, false, false, false},    {false, true, true, false, false, false},
    };
    for (const auto& c : cases) {
        const auto state = NowPlayingState::of(
            {.hasTrack = true, .duration = 200, .isPlaying = c.isPlaying, .isPreparing = c.isPreparing, .canPlay = c.canPlay});
        const auto label = ::testing::Message() << c.canPlay << c.isPlaying << c.isPreparing;
        EXPECT_EQ(state.previousEnabled, c.previous) << label;
        EXPECT_EQ(state.playPauseEnabled, c.playPause) << label;
        EXPECT_EQ(state.nextEnabled, c.next) << label;
        // Title and symbol follow only whether something is playing, even while the button is
        // disabled: the last two cases are preparing and still read "Pause".
        EXPECT_EQ(state.playPauseTitle, c.isPlaying ? "Pause" : "Play");
        EXPECT_EQ(state.playPauseSymbol, c.isPlaying ? "pause.fill" : "play.fill");
        EXPECT_EQ(state.showsPreparing, c.isPreparing);
    }
}

TEST(NowPlayingState, SliderRangeValueAndTimes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The slider's maximum is the length when that is finite and positive, otherwise 1 with the
    // slider disabled. The value is held between 0 and that maximum, so position 4 with an unknown
    // length gives 1. The elapsed text is not held to the length: 250 of 200 seconds puts the
    // handle at 200 but reads 4:10.
    const struct {
        const char* name;
        NowPlayingInputs inputs;
        bool enabled;
        double maximum, value;
        const char* elapsed;
        const char* duration;
    } cases[] = {
        {"playing", {.hasTrack = true, .position = 30, .duration = 200}, true, 200, 30, "0:30", "3:20"},
        {"past the end", {.hasTrack = true, .position = 250, .duration = 200}, true, 200, 200, "4:10", "3:20"},
        {"negative", {.hasTrack = true, .position = -3, .duration = 200}, true, 200, 0, "0:00", "3:20"},
        {"undefined position", {.hasTrack = true, .position = nan, .duration = 200}, true, 200, 0, "0:00", "3:20"},
        {"unknown length", {.hasTrack = true, .position = 4, .duration = 0}, false, 1, 1, "0:04", "0:00"},
        {"undefined length", {.hasTrack = true, .position = 4, .duration = nan}, false, 1, 1, "0:04", "0:00"},
        {"infinite length", {.hasTrack = true, .position = 4, .duration = inf}, false, 1, 1, "0:04", "0:00"},
        {"no track", {.position = 0, .duration = 200}, false, 200, 0, "0:00", "3:20"},
        {"preparing", {.hasTrack = true, .position = 5, .duration = 200, .isPreparing = true}, false, 200, 5, "0:05", "3:20"},
        {"scrubbing", {.hasTrack = true, .position = 5, .duration = 200, .scrubPosition = 90}, true, 200, 90, "0:05", "3:20"},
    };
    for (const auto& c : cases) {
        // A scrub moves only the handle: with position 5 and scrub position 90 the value is 90
        // while the elapsed text stays 0:05. Without a track, or while preparing, the slider is
        // disabled but keeps its range and times.
        const auto state = NowPlayingState::of(c.inputs);
        EXPECT_EQ(state.sliderEnabled, c.enabled) << c.name;
        EXPECT_DOUBLE_EQ(state.sliderMaximum, c.maximum) << c.name;
        EXPECT_DOUBLE_EQ(state.sliderValue, c.value) << c.name;
        EXPECT_EQ(state.elapsedText, c.elapsed) << c.name;
        EXPECT_EQ(state.durationText, c.duration) << c.name;
    }
}

TEST(ScrubGesture, SeeksOncePerDragWithTheLastValue) {
    ScrubGesture scrub;
    EXPECT_EQ(scrub.end(), std::nullopt) << "no drag, no seek";
    // Each move replaces the value held, so 40 and 70 are dropped and the end hands out 90. Ending
    // also clears the gesture, so a second end gives no further seek.
    scrub.begin(40);
    scrub.move(70);
    scrub.move(90);
    EXPECT_TRUE(scrub.isScrubbing());
    EXPECT_EQ(scrub.end(), 90.0);
    EXPECT_EQ(scrub.end(), std::nullopt);

    // Pressed and released without moving: the handle's shown position, not the last drag's value
    // and not 0:00.
    scrub.begin(123);
    EXPECT_EQ(scrub.end(), 123.0);
    ScrubGesture first;
    // The drag begins from the position that the bar shows, here 75 of 200, which lies in range
    // and comes through unchanged.
    first.begin(NowPlayingState::shownPosition(75, 200));
    EXPECT_EQ(first.end(), 75.0);
    // Neither the undefined press nor the infinite move may become a seek target; the drag still
    // ends with a value, which is 0.
    ScrubGesture corrupt;
    corrupt.begin(std::numeric_limits<double>::quiet_NaN());
    corrupt.move(std::numeric_limits<double>::infinity());
    EXPECT_EQ(corrupt.end(), 0.0);
}

}  // namespace
}  // namespace track_states_test
}  // namespace lorvane
