// The sidebar's selection and focus values, the playlists tab's filter, steps and keyboard order,
// and the playlist drag record.
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "../CoreFixtures.h"
#include "LorvaneCore/navigation/PlaylistListDrag.h"
#include "LorvaneCore/navigation/SidebarActivitySelection.h"
#include "LorvaneCore/navigation/SidebarPlaylistFocus.h"
#include "LorvaneCore/navigation/SidebarPlaylistRules.h"

namespace lorvane {
namespace sidebar_values_test {
namespace {

// Both texts are fixed, valid UUIDs, so dereferencing the parse result is sound. The drag tests
// below spell out the text of the first one, so changing it here means changing it there too.
const UUID first = *UUID::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
const UUID second = *UUID::parse("0F8FAD5B-D9CB-469F-A165-70867728950E");

// The two song ids share the raw value "s1" and differ only in origin, which has to be enough to
// tell two preference selections apart.
TEST(SidebarActivitySelection, CaseAndWholePayloadDecideEqualityAndHash) {
    const ResourceID song = fixtures::librarySong("s1");
    const ResourceID sameRawCatalog = fixtures::catalogSong("s1");
    using S = SidebarActivitySelection;
    // Neighbouring values differ in one respect at a time: the case with the same UUID, the UUID
    // with the same case, the section with the same song, or the song's origin with the same
    // section.
    const std::vector<S> distinct{S::queue(first),
                                  S::history(first),
                                  S::queue(second),
                                  S::preference(SidebarSection::liked, song),
                                  S::preference(SidebarSection::resting, song),
                                  S::preference(SidebarSection::liked, sameRawCatalog),
                                  S::preference(SidebarSection::queue, song)};
    // Comparing each pair in both orders, and each value with itself, checks that equality is
    // symmetric and reflexive as well as distinct.
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        for (std::size_t j = 0; j < distinct.size(); ++j) EXPECT_EQ(i == j, distinct[i] == distinct[j]) << i << j;
    }
    const std::unordered_set<S> set(distinct.begin(), distinct.end());
    EXPECT_EQ(set.size(), distinct.size());
    // The second id is built afresh, so the hash has to depend on the content of the id and not on
    // a particular object.
    EXPECT_EQ(std::hash<S>{}(S::preference(SidebarSection::liked, song)),
              std::hash<S>{}(S::preference(SidebarSection::liked, fixtures::librarySong("s1"))));
}

// An imported playlist may carry a raw id that reads exactly like a local UUID. The case keeps
// them apart, so focus cannot jump between the two groups of rows; the origin inside the imported
// id counts as well.
TEST(SidebarPlaylistFocus, LocalNeverEqualsImportedOfTheSameText) {
    const auto local = SidebarPlaylistFocus::local(first);
    const auto imported = SidebarPlaylistFocus::imported(
        ResourceID{first.uuidString(), ResourceKind::playlist, ResourceOrigin::library});
    EXPECT_NE(local, imported);
    EXPECT_EQ(local, SidebarPlaylistFocus::local(first));
    EXPECT_NE(imported, SidebarPlaylistFocus::imported(
                            ResourceID{first.uuidString(), ResourceKind::playlist, ResourceOrigin::catalog}));
    // The third element repeats the first, so a set of two shows that equal focuses merge and the
    // local and imported ones do not.
    const std::unordered_set<SidebarPlaylistFocus> set{local, imported, SidebarPlaylistFocus::local(first)};
    EXPECT_EQ(set.size(), 2u);
}

// Each call draws a new random id, so playlists made here are told apart by id even if their names
// match.
LocalPlaylist playlist(std::string name) {
    return LocalPlaylist{.id = UUID::random(), .name = std::move(name), .entries = {}, .createdAt = {}, .updatedAt = {}};
}

// The filter returns positions in the full list, not playlists, so callers must index the same
// unfiltered list they passed in.
TEST(SidebarPlaylistRules, FilterIgnoresCaseAndAccentsButKeepsSpaces) {
    const std::vector<LocalPlaylist> playlists{playlist("Café del Mar"), playlist("ROCK classics"),
                                               playlist("Morning"), playlist("Jazz Night")};
    // Spaces are matched literally and not trimmed: " " keeps the three names that contain one, "
    // night" finds "Jazz Night", and "night " finds nothing because no name has a space after that
    // word. An empty filter keeps all four.
    const struct {
        std::string filter;
        std::vector<std::size_t> kept;
    } cases[] = {
        {"", {0, 1, 2, 3}},  {"cafe", {0}},    {"CAFÉ", {0}}, {"rock", {1}}, {" ", {0, 1, 3}},
        {" night", {3}},     {"night ", {}},   {"zzz", {}},   {"o", {1, 2}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SidebarPlaylistRules::filteredPlaylists(playlists, c.filter), c.kept) << "filter '" << c.filter << "'";
    }
    std::vector<MusicResource> resources{
        fixtures::resource(ResourceID{"p1", ResourceKind::playlist, ResourceOrigin::library}, "Été"),
        fixtures::album("a1", "Été album"),
        fixtures::resource(ResourceID{"p2", ResourceKind::playlist, ResourceOrigin::library}, "Winter")};
    // The album also matches "ete" but is left out by its kind. Positions still count it, which is
    // why the unfiltered result is 0 and 2 rather than 0 and 1.
    EXPECT_EQ(SidebarPlaylistRules::importedPlaylists(resources, "ete"), (std::vector<std::size_t>{0}));
    EXPECT_EQ(SidebarPlaylistRules::importedPlaylists(resources, ""), (std::vector<std::size_t>{0, 2}));
}

// A move names the playlist to shift and the one it should stand before; no target means the end
// of the list. Steps that would leave the list, an offset of 0 and an unknown id give no move.
TEST(SidebarPlaylistRules, StepPlaylistCountsInTheFullOrder) {
    const std::vector<LocalPlaylist> abc{playlist("A"), playlist("B"), playlist("C")};
    using Move = SidebarPlaylistRules::Move;
    const struct {
        std::size_t index;
        int offset;
        std::optional<Move> move;
    } cases[] = {
        {0, +1, Move{abc[0].id, abc[2].id}},     // down: before the one after next
        {1, +1, Move{abc[1].id, std::nullopt}},  // down from the last but one: to the end
        {2, +1, std::nullopt},                   // already last
        {2, -1, Move{abc[2].id, abc[1].id}},
        {1, -1, Move{abc[1].id, abc[0].id}},
        {0, -1, std::nullopt},                   // already first
        {0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SidebarPlaylistRules::stepPlaylist(abc, abc[c.index].id, c.offset), c.move)
            << c.index << " by " << c.offset;
    }
    EXPECT_EQ(SidebarPlaylistRules::stepPlaylist(abc, UUID::random(), 1), std::nullopt);
    const std::vector<LocalPlaylist> one{playlist("Only")};
    EXPECT_EQ(SidebarPlaylistRules::stepPlaylist(one, one[0].id, 1), std::nullopt);
    EXPECT_EQ(SidebarPlaylistRules::stepPlaylist(one, one[0].id, -1), std::nullopt);
}

TEST(SidebarPlaylistRules, MoveFocusWalksListedLocalThenImportedRows) {
    const std::vector<LocalPlaylist> local{playlist("A"), playlist("Hidden"), playlist("B")};
    std::vector<MusicResource> resources;
    for (int i = 0; i < 3; ++i) {
        resources.push_back(fixtures::resource(
            ResourceID{"p" + std::to_string(i), ResourceKind::playlist, ResourceOrigin::library}, "P"));
    }
    // Position 1, "Hidden", is filtered out, and the limit of 2 cuts the third imported playlist.
    // The order is thus two local rows followed by two imported ones, four in all.
    const std::vector<std::size_t> filtered{0, 2};
    const std::vector<std::size_t> imported{0, 1, 2};
    const auto order = SidebarPlaylistRules::focusOrder(local, filtered, resources, imported, 2);
    ASSERT_EQ(order.size(), 4u);
    using F = SidebarPlaylistFocus;
    // Focus moves one place along the order and stops at either end instead of wrapping round. A
    // row that is not in the order, whether filtered out or beyond the limit, has no neighbour in
    // either direction.
    const struct {
        F from;
        bool backward;
        std::optional<F> to;
    } cases[] = {
        {F::local(local[0].id), true, std::nullopt},                 // first row backward
        {F::local(local[0].id), false, F::local(local[2].id)},       // passes the filtered-out row
        {F::local(local[2].id), false, F::imported(resources[0].id)},  // last local to first imported
        {F::imported(resources[0].id), true, F::local(local[2].id)},
        {F::imported(resources[1].id), false, std::nullopt},         // the limit ends the order
        {F::imported(resources[2].id), true, std::nullopt},          // beyond the limit: not listed
        {F::local(local[1].id), false, std::nullopt},                // filtered out: not listed
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(SidebarPlaylistRules::moveFocus(order, cases[i].from, cases[i].backward), cases[i].to) << i;
    }
}

// The written form has a fixed key order and no spaces: 27 characters before the UUID, 36 for the
// UUID and 2 to close, which makes 65.
TEST(PlaylistListDrag, WritesSixtyFiveBytesAndReadsWithinTheLimit) {
    const PlaylistListDrag record{.version = 1, .playlistID = first};
    const std::string data = record.encoded();
    EXPECT_EQ(data, "{\"version\":1,\"playlistID\":\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\"}");
    EXPECT_EQ(data.size(), 65u);
    EXPECT_EQ(PlaylistListDrag::decode(data), record);

    std::string padded = data;
    // The 191 spaces go in before the closing brace, where JSON allows them, so the record stays
    // readable at exactly 256 bytes. One more byte is refused for its size, although the text
    // would still be valid JSON.
    padded.insert(padded.size() - 1, std::string(256 - data.size(), ' '));
    ASSERT_EQ(padded.size(), 256u);
    EXPECT_EQ(PlaylistListDrag::decode(padded), record);
    EXPECT_THROW(PlaylistListDrag::decode(padded + " "), PlaylistListDrag::TransferError);

    // This record is well formed, so an unsupported version is reported as a TransferError, unlike
    // the unreadable records below, which give a DecodingError.
    EXPECT_THROW(PlaylistListDrag::decode(R"({"version":2,"playlistID":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"})"),
                 PlaylistListDrag::TransferError);
    for (const char* bad : {R"({"version":1})", R"({"version":1,"playlistID":"nope"})", R"({"version":"1"})",
                            "not json", "[]"}) {
        EXPECT_THROW(PlaylistListDrag::decode(bad), PlaylistListDrag::DecodingError) << bad;
    }
    // Reading is more lenient than writing: keys may come in another order, unknown keys are
    // ignored, and a lowercase UUID yields the same id.
    EXPECT_EQ(PlaylistListDrag::decode(
                  R"({"playlistID":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f","extra":[1,2],"version":1})"),
              record);
}

}  // namespace
}  // namespace sidebar_values_test
}  // namespace lorvane
