// The sidebar's lists as plain values: which rows each tab shows, the limits and their "Load
// more", the history's days, the resting tab's dates, the queue menu's moves and the footer texts.
#include <gtest/gtest.h>

#include <QLocale>

#include "Lorvane/sidebar/ActivityTrackActions.h"
#include "Lorvane/sidebar/ContinuationFooterState.h"
#include "Lorvane/sidebar/QueueRowMenuState.h"
#include "Lorvane/sidebar/SidebarContentState.h"
#include "LorvaneCore/foundation/FixedOffsetTimeZone.h"
#include "tracks/TrackDoubles.h"

namespace lorvane {
namespace sidebar_state_test {
namespace {

using Kind = SidebarItem::Kind;
// The time of day matters to the history test: its sessions reach back whole days plus up to 119
// seconds, and from 10:00 that remainder cannot cross midnight into another day.
const Date now = Date::fromTimeIntervalSince1970(1'765'620'000);  // 2025-12-13 10:00 UTC
const FixedOffsetTimeZone utc(0);
const std::vector<Track> noStation;

// Runs the one entry point, SidebarContentState::of, with everything a test does not name held
// fixed: no station, no filter, both limits at 50, UTC and US English. The pinned zone and locale
// keep expected texts such as "December 13, 2025" independent of the machine. Tests that need a
// station build their own Inputs instead.
SidebarContentState build(const UserSnapshot& snapshot, SidebarSection section, const QueueState& queue = {},
                          std::string filter = "", std::size_t importedLimit = 50, std::size_t activityLimit = 50) {
    return SidebarContentState::of({.snapshot = snapshot,
                                    .section = section,
                                    .queue = queue,
                                    .playsStation = false,
                                    .stationUpcoming = noStation,
                                    .filter = std::move(filter),
                                    .importedLimit = importedLimit,
                                    .activityLimit = activityLimit,
                                    .now = now,
                                    .timeZone = utc,
                                    .locale = QLocale(QLocale::English, QLocale::UnitedStates)});
}

// std::count_if returns a signed difference; the cast lets the result be compared with the
// unsigned literals and size_t columns in the tests without mixing signedness.
std::size_t countOf(const SidebarContentState& state, Kind kind) {
    return std::size_t(std::count_if(state.items.begin(), state.items.end(),
                                     [kind](const SidebarItem& item) { return item.kind == kind; }));
}

// Keeps the order of the items, so comparing the result with an expected vector checks the
// sequence of the rows as well as their wording.
std::vector<QString> texts(const SidebarContentState& state, Kind kind) {
    std::vector<QString> result;
    for (const SidebarItem& item : state.items) {
        if (item.kind == kind) result.push_back(item.text);
    }
    return result;
}

// The number becomes part of the ID, so playlists made with different values of i are distinct
// resources: 7 gives "p.7".
MusicResource libraryPlaylist(int i, std::string title) {
    return MusicResource{.id = ResourceID{"p." + std::to_string(i), ResourceKind::playlist, ResourceOrigin::library},
                         .title = std::move(title)};
}

// The whole vector is compared, so adding, removing or moving a tab has to be matched here.
TEST(SidebarContentState, TabOrderPutsRestingBeforeDisliked) {
    EXPECT_EQ(SidebarContentState::tabOrder(),
              (std::vector<SidebarSection>{SidebarSection::playlists, SidebarSection::queue, SidebarSection::history,
                                           SidebarSection::liked, SidebarSection::resting, SidebarSection::disliked}));
}

// The exact size of two is part of the check: with no playlists at all there is no Apple Music
// heading, no "Load more" and no end zone, just the local heading with its zero and the note. The
// size is asserted first because the lines after it index into the list.
TEST(SidebarContentState, EmptySnapshotShowsTheCreateNoteOnly) {
    const UserSnapshot empty;
    const auto state = build(empty, SidebarSection::playlists);
    EXPECT_EQ(state.header, (SidebarContentState::Header{"Playlists", 0, false}));
    ASSERT_EQ(state.items.size(), 2u);
    EXPECT_EQ(state.items[0].kind, Kind::groupHeading);
    EXPECT_EQ(state.items[0].text, "Lorvane playlists");
    EXPECT_EQ(state.items[0].count, 0);
    EXPECT_EQ(state.items[1].text, "Create a local playlist, then add songs from their menu.");
}

TEST(SidebarContentState, AppleMusicPlaylistsShowFiftyAtATime) {
    UserSnapshot snapshot;
    // Exactly one local playlist keeps the indexes below fixed: item 0 is the local heading, item
    // 1 is "Mine", and item 2 is the Apple Music heading. A second one would shift the heading and
    // bring in the end zone row too.
    snapshot.playlists = {test::playlist("Mine")};
    for (int i = 0; i < 120; ++i) snapshot.libraryResources.push_back(libraryPlaylist(i, "List " + std::to_string(i)));
    // With 120 imported playlists, a limit of 100 leaves 20 unlisted and so keeps the "Load more"
    // row, while 150 exceeds the total, lists all 120 and drops it.
    const struct {
        std::size_t limit;
        std::size_t rows;
        bool loadMore;
    } cases[] = {{50, 50, true}, {100, 100, true}, {150, 120, false}};
    for (const auto& c : cases) {
        const auto state = build(snapshot, SidebarSection::playlists, {}, "", c.limit);
        EXPECT_EQ(countOf(state, Kind::importedPlaylist), c.rows) << c.limit;
        EXPECT_EQ(countOf(state, Kind::loadMore), c.loadMore ? 1u : 0u) << c.limit;
        EXPECT_EQ(state.items[2].text, "Apple Music playlists");
        EXPECT_EQ(state.items[2].count, 120) << "the heading counts every playlist, not the listed ones";
        // One local playlist plus 120 imported ones; the limit does not affect the sum.
        EXPECT_EQ(state.header.count, 121);
    }
    // The header counts regardless of the filter.
    EXPECT_EQ(build(snapshot, SidebarSection::playlists, {}, "zzz").header.count, 121);
}

TEST(SidebarContentState, FilterDecidesNotesAndTheEndZone) {
    UserSnapshot snapshot;
    snapshot.playlists = {test::playlist("Café"), test::playlist("Rock")};
    snapshot.libraryResources = {libraryPlaylist(1, "Soul Essentials")};
    const QString noResults = "No results in this category";
    // "cafe" finds "Café", so matching ignores both case and accents. "soul" matches no local
    // playlist but does match an imported one, so the no-results note must stay away. The end zone
    // is expected just for the empty filter, where the full local list is in view.
    const struct {
        std::string filter;
        std::size_t local;
        bool noResultsNote;
        bool appleSection;
        bool moveToEnd;
    } cases[] = {
        {"", 2, false, true, true},
        {"cafe", 1, false, false, false},
        {"zzz", 0, true, false, false},
        {"soul", 0, false, true, false},
    };
    for (const auto& c : cases) {
        const auto state = build(snapshot, SidebarSection::playlists, {}, c.filter);
        EXPECT_EQ(countOf(state, Kind::localPlaylist), c.local) << c.filter;
        // The note is looked up by its text rather than counted by kind, so some other note in the
        // list would not be mistaken for the no-results one.
        const auto notes = texts(state, Kind::note);
        EXPECT_EQ(std::count(notes.begin(), notes.end(), noResults), c.noResultsNote ? 1 : 0) << c.filter;
        EXPECT_EQ(countOf(state, Kind::importedPlaylist), c.appleSection ? 1u : 0u) << c.filter;
        EXPECT_EQ(countOf(state, Kind::moveToEnd), c.moveToEnd ? 1u : 0u) << c.filter;
    }
    // Removes "Rock" and leaves "Café" alone: with a single playlist there is nothing to reorder,
    // even without a filter.
    snapshot.playlists.pop_back();
    EXPECT_EQ(countOf(build(snapshot, SidebarSection::playlists), Kind::moveToEnd), 0u) << "one playlist: no end zone";
}

// Each entry gets its own random ID, apart from the ID of its track. The current value is an index
// into the new entries and must lie between 0 and count - 1, since it is used unchecked; nullopt
// leaves the queue with no current entry.
QueueState queueOf(int count, std::optional<int> current) {
    QueueState queue;
    for (const Track& track : test::songs(count)) queue.entries.push_back(QueueEntry{UUID::random(), track});
    if (current) queue.currentEntryID = queue.entries[std::size_t(*current)].id;
    return queue;
}

TEST(SidebarContentState, QueueListsTheUpcomingEntriesAndTheFooter) {
    const UserSnapshot snapshot;
    // Rows are the entries after the current one: three entries with index 0 playing give two
    // rows, and with nothing playing all three count as upcoming. The third case separates the
    // note from the footer: one entry that is playing leaves no rows, yet the queue is not empty,
    // so the footer shows and the note does not.
    const struct {
        int entries;
        std::optional<int> current;
        std::size_t rows;
        bool note;
        bool footer;
        std::int64_t count;
    } cases[] = {
        {0, std::nullopt, 0, true, false, 0},
        {3, 0, 2, false, true, 2},
        {1, 0, 0, false, true, 0},
        {3, std::nullopt, 3, false, true, 3},
    };
    for (const auto& c : cases) {
        const QueueState queue = queueOf(c.entries, c.current);
        const auto state = build(snapshot, SidebarSection::queue, queue);
        EXPECT_EQ(countOf(state, Kind::track), c.rows) << c.entries;
        EXPECT_EQ(countOf(state, Kind::note), c.note ? 1u : 0u) << c.entries;
        EXPECT_EQ(countOf(state, Kind::footer), c.footer ? 1u : 0u) << c.entries;
        EXPECT_EQ(state.header, (SidebarContentState::Header{"Up next", c.count, false}));
        if (c.note) {
            EXPECT_TRUE(state.items.front().acceptsMusic) << "the queue's empty note takes drops";
        }
    }
}

TEST(SidebarContentState, StationReplacesTheQueueAndMakesTheHeaderEndless) {
    const UserSnapshot snapshot;
    const std::vector<Track> songs = test::songs(3);
    // The queue has one upcoming entry of its own. It must not appear while the station plays,
    // which the exact item count below proves.
    const QueueState queue = queueOf(2, 0);
    // Filter, limits and locale stay at the defaults of Inputs; the section is the one thing that
    // varies between the two calls.
    const auto inputs = [&](SidebarSection section) {
        return SidebarContentState::Inputs{.snapshot = snapshot, .section = section, .queue = queue,
                                           .playsStation = true, .stationUpcoming = songs, .now = now,
                                           .timeZone = utc};
    };
    const auto state = SidebarContentState::of(inputs(SidebarSection::queue));
    EXPECT_TRUE(state.header.isEndless);
    // One station header, three songs and one tail make five. Index 3 is therefore the third song,
    // songs[2].
    ASSERT_EQ(state.items.size(), 5u);
    EXPECT_EQ(state.items.front().kind, Kind::stationHeader);
    EXPECT_EQ(state.items[3].selection, SidebarActivitySelection::preference(SidebarSection::queue, songs[2].id));
    EXPECT_EQ(state.items.back().kind, Kind::stationTail);
    // The station is still playing here, so the endless mark depends on the tab as well as on the
    // station.
    EXPECT_FALSE(SidebarContentState::of(inputs(SidebarSection::liked)).header.isEndless);
}

TEST(SidebarContentState, HistoryGroupsTheFirstEntriesByDayNewestFirst) {
    UserSnapshot snapshot;
    const auto songs = test::songs(120);
    // 40 sessions on each of three days, newest first.
    for (int i = 0; i < 120; ++i) {
        // Integer division gives the day and the remainder gives the order: i = 45 is one day and
        // 45 seconds before now, which is December 12 at 09:59:15. The extra second per session
        // makes every start time different and keeps the list strictly newest first.
        snapshot.history.push_back(ListeningSession{.id = UUID::random(), .track = songs[std::size_t(i)],
                                                    .startedAt = now.addingTimeInterval(-86400.0 * (i / 40) - i),
                                                    .endedAt = std::nullopt, .listenedSeconds = 0});
    }
    // The limit cuts sessions before they are grouped, so it decides which days get a heading: 50
    // takes 40 from December 13 and 10 from December 12, and December 11 does not appear. A limit
    // of 100 reaches it with its first 20 sessions.
    const struct {
        std::size_t limit;
        std::vector<QString> days;
        std::size_t rows;
        bool loadMore;
    } cases[] = {
        {50, {"December 13, 2025", "December 12, 2025"}, 50, true},
        {100, {"December 13, 2025", "December 12, 2025", "December 11, 2025"}, 100, true},
        {150, {"December 13, 2025", "December 12, 2025", "December 11, 2025"}, 120, false},
    };
    for (const auto& c : cases) {
        const auto state = build(snapshot, SidebarSection::history, {}, "", 50, c.limit);
        EXPECT_EQ(texts(state, Kind::dayHeader), c.days) << c.limit;
        EXPECT_EQ(countOf(state, Kind::track), c.rows) << c.limit;
        EXPECT_EQ(countOf(state, Kind::loadMore), c.loadMore ? 1u : 0u) << c.limit;
        EXPECT_EQ(state.header.count, 120);
    }
    const auto first = build(snapshot, SidebarSection::history);
    // Item 0 is the day heading, so item 1 is the newest session. History rows are selected by
    // session ID rather than song ID, which tells two plays of the same song apart.
    EXPECT_EQ(first.items[1].selection, SidebarActivitySelection::history(snapshot.history[0].id));
    // The row index leaves out the heading above it: the first session has index 0 although it is
    // the second item.
    EXPECT_EQ(first.items[1].index, 0u);
    EXPECT_EQ(countOf(build(UserSnapshot{}, SidebarSection::history), Kind::note), 1u);
}

TEST(SidebarContentState, SongTabsFollowAffinityAndRestsAtThePresentTime) {
    const auto songs = test::songs(4);
    UserSnapshot snapshot;
    const Date tomorrow = now.addingTimeInterval(86400);
    // The third argument is the end of the rest. Song 0 is liked and rests until tomorrow, song 1
    // had a rest that ended yesterday, song 2 is disliked without a rest, and song 3 rests for
    // three more days. Song 1 should therefore appear on none of the tabs checked below.
    snapshot.preferences = {test::preference(songs[0], TrackAffinity::liked, tomorrow),
                            test::preference(songs[1], TrackAffinity::neutral, now.addingTimeInterval(-86400)),
                            test::preference(songs[2], TrackAffinity::disliked),
                            test::preference(songs[3], TrackAffinity::neutral, now.addingTimeInterval(3 * 86400))};
    const auto liked = build(snapshot, SidebarSection::liked);
    EXPECT_EQ(countOf(liked, Kind::track), 1u);
    // Song 0 is resting, but the liked tab neither shows the date in its row nor reports a rest
    // end; both belong to the resting tab.
    EXPECT_TRUE(liked.items[0].metadata.isEmpty());
    EXPECT_FALSE(liked.nextRestEnd);
    const auto resting = build(snapshot, SidebarSection::resting);
    ASSERT_EQ(countOf(resting, Kind::track), 2u) << "the liked song that rests shows on both tabs";
    EXPECT_EQ(resting.items[0].metadata, "Resting until Dec 14, 2025");
    EXPECT_EQ(resting.items[0].selection, SidebarActivitySelection::preference(SidebarSection::resting, songs[0].id));
    EXPECT_EQ(resting.header.count, 2);
    // The earlier of the two running rests, tomorrow rather than three days ahead. The rest that
    // ended yesterday is earlier still but must not be picked.
    EXPECT_EQ(resting.nextRestEnd, tomorrow);
    EXPECT_EQ(countOf(build(snapshot, SidebarSection::disliked), Kind::track), 1u);
    EXPECT_EQ(texts(build(UserSnapshot{}, SidebarSection::liked), Kind::note), std::vector<QString>{"Nothing here yet."});
}

TEST(QueueRowMenuState, MovesAreOfferedByPositionAndWorkedOutFromTheLiveQueue) {
    // The position is zero-based among the rows: the first cannot go up, the last cannot go down,
    // and a single row offers neither.
    const struct {
        std::size_t position, count;
        bool up, down;
    } offered[] = {{0, 2, false, true}, {1, 2, true, false}, {0, 1, false, false}, {1, 3, true, true}};
    for (const auto& c : offered) {
        EXPECT_EQ(QueueRowMenuState::of(c.position, c.count), (QueueRowMenuState{c.up, c.down})) << c.position;
    }
    // Playing A; B, C and D upcoming.
    QueueState queue = queueOf(4, 0);
    // Captures the queue by reference and reads the ID on each call. The entries are not reordered
    // in this test, so index 0 stays A and index 3 stays D throughout.
    const auto id = [&](int i) { return queue.entries[std::size_t(i)].id; };
    using Move = QueueRowMenuState::Move;
    // A Move names the entry and the one it is to stand before. Moving B down places it before D,
    // which puts it just after C.
    EXPECT_EQ(QueueRowMenuState::move(queue, id(1), false), (Move{id(1), id(3)}));
    // There is no entry after D to stand before, so the target is nullopt, meaning the end of the
    // queue. That is different from the next case, where the whole result is nullopt because D is
    // already last and no move exists.
    EXPECT_EQ(QueueRowMenuState::move(queue, id(2), false), (Move{id(2), std::nullopt}));
    EXPECT_EQ(QueueRowMenuState::move(queue, id(3), false), std::nullopt);
    EXPECT_EQ(QueueRowMenuState::move(queue, id(2), true), (Move{id(2), id(1)}));
    EXPECT_EQ(QueueRowMenuState::move(queue, id(1), true), std::nullopt);
    // The song advanced since the menu was drawn: C is now the first upcoming entry, so "Move up"
    // on it does nothing, and the playing entry is never a target.
    queue.currentEntryID = id(1);
    EXPECT_EQ(QueueRowMenuState::move(queue, id(2), true), std::nullopt);
    // B is now the playing entry, and a playing entry cannot be moved even though others follow
    // it.
    EXPECT_EQ(QueueRowMenuState::move(queue, id(1), false), std::nullopt);
    EXPECT_EQ(QueueRowMenuState::move(queue, UUID::random(), true), std::nullopt) << "an entry that is gone";
}

TEST(ContinuationFooterState, TextsFollowTheSettingTheStationAndTheQueueEnd) {
    const Track seed = test::song("x", "X");
    // In playingMore two entries still follow the current one; in atLast the current entry is the
    // last. The pair shows which texts depend on the queue's end.
    const QueueState playingMore = queueOf(3, 0);
    const QueueState atLast = queueOf(3, 2);
    const QString stops = "The music stops when the queue ends";
    const QString keeps = "The music keeps going by itself";
    // With no station known yet, the switch being on promises one just while entries remain; at
    // the last entry the title falls back to the stop text. Once a seed song is known its name is
    // used, with the same words for looking up and ready, and this holds at the last entry too. An
    // unavailable station moves the stop text to the subtitle.
    const struct {
        bool on;
        std::optional<ContinuationUpcoming> upcoming;
        const QueueState* queue;
        QString title;
        std::optional<QString> subtitle;
    } cases[] = {
        {false, std::nullopt, &playingMore, stops, std::nullopt},
        {true, std::nullopt, &playingMore, "Then, an Apple Music station", keeps},
        {true, std::nullopt, &atLast, stops, std::nullopt},
        {true, ContinuationUpcoming::lookingUp(seed), &atLast, QString::fromUtf8("Then, the \u201CX\u201D station"), keeps},
        {true, ContinuationUpcoming::ready(seed, MusicResource{}), &playingMore,
         QString::fromUtf8("Then, the \u201CX\u201D station"), keeps},
        {true, ContinuationUpcoming::unavailable(seed), &playingMore,
         QString::fromUtf8("No station for \u201CX\u201D right now"), stops},
    };
    for (const auto& c : cases) {
        const auto state = ContinuationFooterState::of(c.on, c.upcoming, *c.queue, true);
        EXPECT_EQ(state.title, c.title);
        EXPECT_EQ(state.subtitle, c.subtitle) << c.title.toStdString();
        EXPECT_EQ(state.isOn, c.on);
        EXPECT_EQ(state.showsRail, c.on);
    }
    // The rail needs both the setting and the last argument: the loop passes true there and sees
    // the rail follow the setting, while here the setting is on and the rail is still hidden.
    EXPECT_FALSE(ContinuationFooterState::of(true, std::nullopt, playingMore, false).showsRail);
    // The first flag picks the subtitle.
    EXPECT_EQ(ContinuationFooterState::stationTail(true, false).subtitle, "What you just heard stays out");
    EXPECT_EQ(ContinuationFooterState::stationTail(false, true).subtitle, "Apple keeps choosing");
    EXPECT_FALSE(ContinuationFooterState::stationTail(false, false).showsRail);
}

TEST(ActivityTrackActionsState, SwitchesReadThePreferenceAtThePresentTime) {
    const Track song = test::song("s", "S");
    // Resting is judged against now, separately from the affinity: a rest that ended a day ago
    // leaves just the dislike on, and one with 60 seconds left still counts. No stored preference
    // turns all three switches off.
    const struct {
        std::optional<TrackPreference> preference;
        bool liked, resting, disliked;
    } cases[] = {
        {std::nullopt, false, false, false},
        {test::preference(song, TrackAffinity::liked), true, false, false},
        {test::preference(song, TrackAffinity::disliked, now.addingTimeInterval(-86400)), false, false, true},
        {test::preference(song, TrackAffinity::neutral, now.addingTimeInterval(60)), false, true, false},
    };
    for (const auto& c : cases) {
        const auto state = ActivityTrackActionsState::of(c.preference, now, {});
        EXPECT_EQ(state.liked, c.liked);
        EXPECT_EQ(state.resting, c.resting);
        EXPECT_EQ(state.disliked, c.disliked);
    }
}

}  // namespace
}  // namespace sidebar_state_test
}  // namespace lorvane
