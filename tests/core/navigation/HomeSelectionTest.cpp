// The home page's picks: limits, the pin order and its tie-breaks, and the song list of
// favourites then history, one per recording, without disliked or resting songs.
#include <gtest/gtest.h>

#include "../CoreFixtures.h"
#include "LorvaneCore/model/KeptPreferenceIndex.h"
#include "LorvaneCore/navigation/HomeSelection.h"

namespace lorvane {
namespace home_selection_test {
namespace {

using fixtures::catalogSong;
using fixtures::librarySong;
using fixtures::track;

constexpr double day = 86'400;
// A Date here is a number of seconds from the reference date, so now lies 1000 days after it, and
// small dates such as Date(5) are long past.
const Date now(1000 * day);

// The number goes into the last two bytes, high byte first, so comparing bytes orders the
// identifiers as the numbers do: uuid(258) ends in 1, 2. Only the low 16 bits are used, so numbers
// that agree in those would collide.
UUID uuid(int n) {
    UUID::Bytes bytes{};
    bytes[14] = static_cast<std::uint8_t>(n >> 8);
    bytes[15] = static_cast<std::uint8_t>(n);
    return UUID(bytes);
}

// The two dates do different work: updatedAt ranks the favourites, and restingUntil hides the song
// until that moment. Left out, the song is not resting.
TrackPreference preference(Track song, TrackAffinity affinity, std::optional<Date> updatedAt,
                           std::optional<Date> restingUntil = std::nullopt) {
    return TrackPreference{std::move(song), affinity, updatedAt, std::nullopt, restingUntil};
}

ListeningSession session(int id, Track song, Date startedAt) {
    return ListeningSession{uuid(id), std::move(song), startedAt, std::nullopt, 30};
}

std::vector<std::string> titles(const std::vector<Track>& tracks) {
    std::vector<std::string> result;
    for (const Track& t : tracks) result.push_back(t.title);
    return result;
}

using Titles = std::vector<std::string>;

// Each list gets more than it may show: 9 pins, 7 playlists, 11 recent resources and 30 liked
// songs are cut to 8, 6, 10 and 12.
TEST(HomeSelection, LimitsOfEveryList) {
    UserSnapshot snapshot;
    for (int i = 0; i < 9; ++i) snapshot.pins.push_back({fixtures::album("p" + std::to_string(i)), Date(i)});
    for (int i = 0; i < 7; ++i) snapshot.playlists.push_back({uuid(i), "list", {}, Date(0), Date(0)});
    std::vector<MusicResource> recent;
    for (int i = 0; i < 11; ++i) recent.push_back(fixtures::album("r" + std::to_string(i)));
    for (int i = 0; i < 30; ++i) {
        snapshot.preferences.push_back(
            preference(track(catalogSong("s" + std::to_string(i))), TrackAffinity::liked, Date(i)));
    }
    const HomeSelection home(snapshot, recent, now);
    EXPECT_EQ(home.pins.size(), 8u);
    EXPECT_EQ(home.playlists.size(), 6u);
    EXPECT_EQ(home.recent.size(), 10u);
    EXPECT_EQ(home.tracks.size(), 12u);
    // The pins are dated by their index, so the newest is p8, and sorting has to come before the
    // cut or it would be lost as the ninth.
    EXPECT_EQ(home.pins.front().resource.id.rawValue, "p8");
    // Recent resources are not sorted by the selection: the first ten of the given order stay, r0
    // to r9.
    EXPECT_EQ(home.recent.back().id.rawValue, "r9");
}

TEST(HomeSelection, PinsNewestFirstWithIdentifierTieBreaks) {
    const auto make = [](std::string raw, ResourceKind kind, ResourceOrigin origin) {
        return fixtures::resource(ResourceID{std::move(raw), kind, origin}, "pin");
    };
    UserSnapshot snapshot;
    // Four pins share the date 5, so only their identifiers can order them. The two "old" pins
    // have the same identifier, and only the one dated 9 remains, leaving five of the six.
    snapshot.pins = {
        {make("b", ResourceKind::album, ResourceOrigin::library), Date(5)},
        {make("b", ResourceKind::artist, ResourceOrigin::catalog), Date(5)},
        {make("b", ResourceKind::album, ResourceOrigin::catalog), Date(5)},
        {make("a", ResourceKind::album, ResourceOrigin::catalog), Date(5)},
        {make("old", ResourceKind::album, ResourceOrigin::catalog), Date(1)},
        {make("old", ResourceKind::album, ResourceOrigin::catalog), Date(9)},
    };
    const HomeSelection home(snapshot, {}, now);
    std::vector<std::pair<std::string, double>> order;
    for (const auto& pin : home.pins) {
        order.emplace_back(pin.resource.id.rawValue + "/" + std::string(rawValue(pin.resource.id.kind)) + "/" +
                               std::string(rawValue(pin.resource.id.origin)),
                           pin.pinnedAt.timeIntervalSinceReferenceDate());
    }
    // "b/artist/catalog" stands before "b/album/library", so the origin decides before the kind
    // does. The kind matters only between pins whose origin and raw id are equal.
    EXPECT_EQ(order, (std::vector<std::pair<std::string, double>>{{"old/album/catalog", 9},
                                                                  {"a/album/catalog", 5},
                                                                  {"b/album/catalog", 5},
                                                                  {"b/artist/catalog", 5},
                                                                  {"b/album/library", 5}}));
}

TEST(HomeSelection, PlaylistsAndRecentKeepTheirOrderWithoutRepeats) {
    UserSnapshot snapshot;
    // The repeat is recognised by its identifier, not its name: "two again" has the id of "two"
    // and is dropped. The first one keeps its place, and uuid(2) stays ahead of uuid(1), so
    // nothing is sorted.
    snapshot.playlists = {{uuid(2), "two", {}, Date(0), Date(0)},
                          {uuid(1), "one", {}, Date(0), Date(0)},
                          {uuid(2), "two again", {}, Date(0), Date(0)}};
    const auto a = fixtures::album("a");
    const auto b = fixtures::album("b");
    const HomeSelection home(snapshot, {b, a, b}, now);
    ASSERT_EQ(home.playlists.size(), 2u);
    EXPECT_EQ(home.playlists[0].name, "two");
    EXPECT_EQ(home.playlists[1].name, "one");
    EXPECT_EQ(home.recent, (std::vector<MusicResource>{b, a}));
}

TEST(HomeSelection, TrackCases) {
    const Date tomorrow = now.addingTimeInterval(day);
    const Track likedSong = track(catalogSong("liked"), "liked");
    const Track resting = track(catalogSong("resting"), "resting");
    const Track neutralSong = track(catalogSong("neutral"), "neutral");
    const Track dislikedSong = track(catalogSong("disliked"), "disliked");
    const Track plain = track(catalogSong("plain"), "plain");
    struct Row {
        const char* name;
        std::vector<TrackPreference> preferences;
        std::vector<ListeningSession> history;
        // The moment at which rests are judged. Two rows below share the same preference and
        // history and differ only in this.
        Date at;
        Titles expected;
    };
    // Favourites stand before history whatever the dates: "liked", dated 1, precedes "plain",
    // heard at 50. A resting like is kept out of the history part too, and a rest is over at the
    // very instant of restingUntil. In the history row both sessions of "s" start at 5, so the
    // lower session id wins and "s second" falls away as the same song, while "r" precedes "s" by
    // identifier.
    const std::vector<Row> rows{
        {"a liked song also heard is listed once, at its favourite place",
         {preference(likedSong, TrackAffinity::liked, Date(1))},
         {session(1, plain, Date(50)), session(2, likedSong, Date(60))},
         now,
         {"liked", "plain"}},
        {"a resting like is nowhere until the instant its rest ends",
         {preference(resting, TrackAffinity::liked, Date(1), tomorrow)},
         {session(1, resting, Date(10))},
         now,
         {}},
        {"at restingUntil it is back",
         {preference(resting, TrackAffinity::liked, Date(1), tomorrow)},
         {session(1, resting, Date(10))},
         tomorrow,
         {"resting"}},
        {"neutral and unrated history songs stay, disliked ones go",
         {preference(neutralSong, TrackAffinity::neutral, Date(1)),
          preference(dislikedSong, TrackAffinity::disliked, Date(1))},
         {session(1, neutralSong, Date(3)), session(2, dislikedSong, Date(2)), session(3, plain, Date(1))},
         now,
         {"neutral", "plain"}},
        {"favourites newest first, undated last, equal dates by identifier",
         {preference(track(catalogSong("b"), "b"), TrackAffinity::liked, Date(5)),
          preference(track(catalogSong("undated"), "undated"), TrackAffinity::liked, std::nullopt),
          preference(track(catalogSong("a"), "a"), TrackAffinity::liked, Date(5)),
          preference(track(catalogSong("new"), "new"), TrackAffinity::liked, Date(9))},
         {},
         now,
         {"new", "a", "b", "undated"}},
        {"history newest first; same start and song by session id, else by identifier",
         {},
         {session(2, track(catalogSong("s"), "s second"), Date(5)), session(1, track(catalogSong("s"), "s first"), Date(5)),
          session(3, track(catalogSong("r"), "r"), Date(5)), session(4, track(catalogSong("latest"), "latest"), Date(8))},
         now,
         {"latest", "r", "s first"}},
        {"nothing liked and no history", {preference(plain, TrackAffinity::neutral, Date(1))}, {}, now, {}},
    };
    for (const Row& row : rows) {
        UserSnapshot snapshot;
        snapshot.preferences = row.preferences;
        snapshot.history = row.history;
        // Twelve is more than any row expects, so the limit cuts nothing here and only the picking
        // and ordering are tested.
        EXPECT_EQ(titles(HomeSelection::tracksFor(snapshot, row.at, 12)), row.expected) << row.name;
        // The same through an index kept by the caller.
        KeptPreferenceIndex kept;
        // Passing in an index must not change the answer, so both forms are held to the same
        // expected titles.
        EXPECT_EQ(titles(HomeSelection::tracksFor(snapshot, kept.of(snapshot.preferences), row.at, 12)), row.expected)
            << row.name;
    }
}

TEST(HomeSelection, OneSongPerRecordingAcrossIdsISRCsAndCatalogIDs) {
    UserSnapshot snapshot;
    snapshot.preferences = {preference(track(catalogSong("C"), "catalog C"), TrackAffinity::liked, Date(9))};
    // The second session has no id in common with the first. It is dropped because its ISRC equals
    // that of the skipped twin once case is ignored, so a skipped song still has to leave its ISRC
    // behind. "same id again" is dropped by its id alone.
    snapshot.history = {
        // Its catalogID names the listed catalog song: skipped, but its ISRC is now seen.
        session(1, track(librarySong("i.1"), "library twin", "USRC17607839", catalogSong("C")), Date(8)),
        session(2, track(catalogSong("Q"), "shares the skipped ISRC", "usrc17607839"), Date(7)),
        session(3, track(catalogSong("D"), "distinct"), Date(6)),
        session(4, track(catalogSong("D"), "same id again"), Date(5)),
    };
    // The favourite comes first, and of the four sessions only the newer "D" adds a song.
    EXPECT_EQ(titles(HomeSelection::tracksFor(snapshot, now, 12)), (Titles{"catalog C", "distinct"}));
}

TEST(HomeSelection, LimitBelowOneGivesNothing) {
    UserSnapshot snapshot;
    snapshot.preferences = {preference(track(catalogSong("C")), TrackAffinity::liked, Date(9))};
    EXPECT_TRUE(HomeSelection::tracksFor(snapshot, now, 0).empty());
    // A negative limit must be caught while still signed: converted to an unsigned size it would
    // become a huge number and let the whole list through.
    EXPECT_TRUE(HomeSelection::tracksFor(snapshot, now, -4).empty());
    EXPECT_EQ(HomeSelection::tracksFor(snapshot, now, 1).size(), 1u);
}

}  // namespace
}  // namespace home_selection_test
}  // namespace lorvane
