// Browse sorting under the fixed collation, and an album's songs by disc and track number.
#include <gtest/gtest.h>

#include <limits>

#include "../CoreFixtures.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/navigation/AlbumTrackSequence.h"
#include "LorvaneCore/navigation/BrowseOrdering.h"

namespace lorvane {
namespace browse_ordering_test {
namespace {

// The tests fill this by position: title, artist, duration, number, disc. Thus {"a", "", {}, 1, 2}
// is track 1 of disc 2. Songs given a title alone share one artist and have no length, so only
// their titles can tell them apart.
struct Song {
    std::string title;
    std::string artist = "Artist";
    std::optional<double> duration = std::nullopt;
    std::optional<std::int64_t> number = std::nullopt;
    std::optional<std::int64_t> disc = std::nullopt;
};

// Each song's id is its arrival position, so results name positions and ties are visible.
std::vector<Track> songs(const std::vector<Song>& list) {
    std::vector<Track> result;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Track t = fixtures::track(fixtures::catalogSong(std::to_string(i)), list[i].title);
        t.artist = list[i].artist;
        t.duration = list[i].duration;
        t.trackNumber = list[i].number;
        t.discNumber = list[i].disc;
        result.push_back(t);
    }
    return result;
}

std::vector<std::string> ids(const std::vector<Track>& tracks) {
    std::vector<std::string> result;
    for (const Track& t : tracks) result.push_back(t.id.rawValue);
    return result;
}

std::vector<std::string> ids(const std::vector<MusicResource>& resources) {
    std::vector<std::string> result;
    for (const MusicResource& r : resources) result.push_back(r.id.rawValue);
    return result;
}

using IDs = std::vector<std::string>;

// The order of the cases is checked as well as their texts. An unknown text gives nullopt through
// fromRawValue but throws when decoded from JSON.
TEST(BrowseSort, RawTextsAndJson) {
    EXPECT_EQ(allCases<BrowseSort>(),
              (std::array{BrowseSort::original, BrowseSort::title, BrowseSort::artist, BrowseSort::duration}));
    EXPECT_EQ(fromRawValue<BrowseSort>("duration"), BrowseSort::duration);
    EXPECT_EQ(fromRawValue<BrowseSort>("Title"), std::nullopt);
    EXPECT_EQ(json::encodeText(BrowseSort::artist), "\"artist\"");
    EXPECT_THROW(json::decodeText<BrowseSort>("\"album\""), json::DecodingError);
}

// Expected ids are input positions: {"2", "1", "0"} means that the third song given comes out
// first.
TEST(BrowseOrdering, SortedTracksCases) {
    constexpr auto none = std::nullopt;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* name;
        std::vector<Song> input;
        BrowseSort sort;
        IDs expected;
    };
    // Digit runs compare as numbers, so "Track 1", "track 2", "Track 10" come out in that order,
    // where a character by character comparison would put 10 before 2. In the row with three
    // lengths of 5, "a" and "A" tie on title too and keep their arrival order, giving 1, 2, 0. A
    // NaN length joins the missing ones: 3 comes first, then the two without a length by title,
    // "a" before "b". Since -0.0 equals 0.0, those two songs are also settled by title.
    const std::vector<Row> rows{
        {"digit runs by value, case ignored", {{"Track 10"}, {"track 2"}, {"Track 1"}}, BrowseSort::title,
         {"2", "1", "0"}},
        {"diacritics ignored, arrival order kept", {{"Émile"}, {"Emile"}, {"Adam"}}, BrowseSort::title,
         {"2", "0", "1"}},
        {"by artist", {{"a", "Zed"}, {"b", "alpha"}, {"c", "Beta"}}, BrowseSort::artist, {"1", "2", "0"}},
        {"shortest first, no length last", {{"x", "", none}, {"y", "", 200}, {"z", "", 100}}, BrowseSort::duration,
         {"2", "1", "0"}},
        {"no length ties go by title", {{"b", "", none}, {"a", "", none}, {"c", "", 5}}, BrowseSort::duration,
         {"2", "1", "0"}},
        {"equal lengths go by title then arrival", {{"b", "", 5}, {"a", "", 5}, {"A", "", 5}}, BrowseSort::duration,
         {"1", "2", "0"}},
        {"a length that is no number counts as none", {{"b", "", nan}, {"a", "", 3}, {"a", "", none}},
         BrowseSort::duration, {"1", "2", "0"}},
        {"long titles alike in their first words, digit runs by value",
         {{"Symphony of the Night part 10"}, {"Symphony of the Night part 2"}, {"symphony of the night Part 1"}},
         BrowseSort::title, {"2", "1", "0"}},
        {"a title that begins another stands before it", {{"Blue Sky Lines"}, {"Blue"}, {"Blue Sky"}},
         BrowseSort::title, {"1", "2", "0"}},
        {"equal long titles keep their arrival order",
         {{"The Same Long Title Again"}, {"the same long title again"}, {"Short"}}, BrowseSort::title,
         {"2", "0", "1"}},
        {"negative lengths first, -0 and 0 alike", {{"b", "", -0.0}, {"a", "", 0.0}, {"c", "", -5}},
         BrowseSort::duration, {"2", "1", "0"}},
        {"original is the input", {{"b"}, {"a"}}, BrowseSort::original, {"0", "1"}},
        {"empty list", {}, BrowseSort::title, {}},
    };
    for (const Row& row : rows) {
        // Both sides are lists of ids, so a failing row shows the two orders beside its name.
        EXPECT_EQ(ids(BrowseOrdering::sortedTracks(songs(row.input), row.sort)), row.expected) << row.name;
    }
}

TEST(BrowseOrdering, SortedResourcesCases) {
    // "alpha" and "Alpha" tie when case is ignored, which makes arrival order visible, and the
    // artists run in the opposite direction to the ids.
    const std::vector<MusicResource> input{
        fixtures::album("0", "Beta", "zed"),
        fixtures::album("1", "alpha", "Yann"),
        fixtures::album("2", "Alpha", "xavier"),
    };
    EXPECT_EQ(ids(BrowseOrdering::sortedResources(input, BrowseSort::title)), (IDs{"1", "2", "0"}));
    // Sorting resources by duration gives the same order as sorting them by title.
    EXPECT_EQ(ids(BrowseOrdering::sortedResources(input, BrowseSort::duration)), (IDs{"1", "2", "0"}));
    EXPECT_EQ(ids(BrowseOrdering::sortedResources(input, BrowseSort::artist)), (IDs{"2", "1", "0"}));
    // The whole resources are compared here, not just their ids, so the original order must also
    // leave the contents unchanged.
    EXPECT_EQ(BrowseOrdering::sortedResources(input, BrowseSort::original), input);
}

TEST(AlbumTrackSequence, HasSeveralDiscs) {
    EXPECT_FALSE(AlbumTrackSequence::hasSeveralDiscs({}));
    // A song without a disc number beside one on disc 1 does not make a second disc.
    EXPECT_FALSE(AlbumTrackSequence::hasSeveralDiscs(songs({{"a", "", {}, 1, 1}, {"b", "", {}, 2, {}}})));
    // One song is enough when its number is 3. The answer does not need two different disc numbers
    // in the list.
    EXPECT_TRUE(AlbumTrackSequence::hasSeveralDiscs(songs({{"a", "", {}, 1, 3}})));
}

TEST(AlbumTrackSequence, SectionsOfASeveralDiscAlbum) {
    // By position the discs are 2, 1, 0, 1, -1 and none. Only 1 and 2 become numbered sections.
    // Zero, the negative number and the missing one share the section without a number.
    const auto album = songs({{"a", "", {}, 1, 2}, {"b", "", {}, 1, 1}, {"c", "", {}, 2, 0}, {"d", "", {}, 2, 1},
                              {"e", "", {}, 3, -1}, {"f", "", {}, 4, {}}});
    // The first argument is the songs to show and the second the whole album they come from. Here
    // they are the same list.
    const auto sections = AlbumTrackSequence::sections(album, album);
    // An assertion that ends the test is needed, because the lines below index into the sections.
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].discNumber, 1);
    EXPECT_EQ(ids(sections[0].tracks), (IDs{"1", "3"}));
    EXPECT_EQ(sections[1].discNumber, 2);
    EXPECT_EQ(ids(sections[1].tracks), (IDs{"0"}));
    // The section without a number stands last, although 0 and -1 are smaller than 1, and its
    // songs keep their arrival order.
    EXPECT_EQ(sections[2].discNumber, std::nullopt);
    EXPECT_EQ(ids(sections[2].tracks), (IDs{"2", "4", "5"}));
}

TEST(AlbumTrackSequence, FilteredDownToOneDiscStillShowsItsNumber) {
    const auto album = songs({{"a", "", {}, 1, 1}, {"b", "", {}, 1, 2}});
    // Only the song on disc 1 is shown, yet the section keeps its number because the whole album,
    // which also has a disc 2, decides whether discs are numbered.
    const auto sections = AlbumTrackSequence::sections({album[0]}, album);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].discNumber, 1);
    // With no songs to show there are no sections at all, not one empty section.
    EXPECT_TRUE(AlbumTrackSequence::sections({}, album).empty());
}

TEST(AlbumTrackSequence, OneDiscAlbumIsOneUnnumberedSection) {
    const auto album = songs({{"a", "", {}, 2, 1}, {"b", "", {}, 1, 1}});
    const auto sections = AlbumTrackSequence::sections(album, album);
    ASSERT_EQ(sections.size(), 1u);
    // The songs come in with track numbers 2 and 1 and leave in that same order: sections() groups
    // songs and does not sort them by number.
    EXPECT_EQ(sections[0], (AlbumDiscSection{std::nullopt, album}));
}

TEST(AlbumTrackSequence, OrderedCases) {
    struct Row {
        const char* name;
        std::vector<Song> album;
        BrowseSort sort;
        IDs expected;
    };
    // In the first row the track numbers are 3, none, 1, 2, 1, 0. The two songs numbered 1 keep
    // their arrival order (2, 4), then come 3 and 0, and the zero joins the unnumbered song at the
    // end (1, 5). In the second row disc 1 holds "b" and "c" and disc 2 holds "a" and "d", giving
    // 2, 1, 3, 0, where titles alone would give 3, 2, 1, 0. In the third row track 5 of disc 1
    // still precedes track 1 of disc 2.
    const std::vector<Row> rows{
        {"one disc by number, unnumbered after, equal numbers keep arrival",
         {{"a", "", {}, 3}, {"b", "", {}, {}}, {"c", "", {}, 1}, {"d", "", {}, 2}, {"e", "", {}, 1},
          {"f", "", {}, 0}},
         BrowseSort::original,
         {"2", "4", "3", "0", "1", "5"}},
        {"two discs by title within each disc",
         {{"d", "", {}, 1, 2}, {"c", "", {}, 2, 1}, {"b", "", {}, 1, 1}, {"a", "", {}, 2, 2}},
         BrowseSort::title,
         {"2", "1", "3", "0"}},
        {"two discs in album order", {{"x", "", {}, 2, 2}, {"y", "", {}, 1, 2}, {"z", "", {}, 5, 1}},
         BrowseSort::original,
         {"2", "1", "0"}},
        {"nothing shown", {}, BrowseSort::original, {}},
    };
    for (const Row& row : rows) {
        const auto album = songs(row.album);
        // The album serves both as the songs shown and as the whole that decides about discs, so
        // these rows cover unfiltered lists.
        EXPECT_EQ(ids(AlbumTrackSequence::ordered(album, row.sort, album)), row.expected) << row.name;
    }
}

}  // namespace
}  // namespace browse_ordering_test
}  // namespace lorvane
