// Browse list derivation rules: categories, filters, order, page identity and page values.
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "../CoreFixtures.h"
#include "LorvaneCore/navigation/BrowseDerivation.h"
#include "LorvaneCore/navigation/BrowseOrdering.h"
#include "LorvaneCore/navigation/BrowseTrackList.h"
#include "LorvaneCore/navigation/PageScope.h"
#include "LorvaneCore/navigation/SidebarSection.h"

namespace lorvane {
namespace browse_derivation_test {
namespace {

using fixtures::catalogSong;

// Each category is asked about the kinds in turn, and the kinds it keeps are collected and
// compared as a whole list, so one kind too many fails just as one too few does.
TEST(BrowseDerivationTest, CategoriesKeepTheirKinds) {
    struct Case {
        BrowseCategory category;
        std::vector<ResourceKind> kept;
    };
    // The answers are collected in this order, so the expected lists below have to follow it. A
    // kind absent from this list is never asked about.
    const std::vector<ResourceKind> every{ResourceKind::song, ResourceKind::album, ResourceKind::artist,
                                          ResourceKind::playlist, ResourceKind::station};
    // The songs category keeps none of these kinds, not even ResourceKind::song, so its expected
    // list is empty.
    const Case cases[] = {
        {BrowseCategory::all, every},
        {BrowseCategory::playlists, {ResourceKind::playlist}},
        {BrowseCategory::artists, {ResourceKind::artist}},
        {BrowseCategory::albums, {ResourceKind::album}},
        {BrowseCategory::songs, {}},
        {BrowseCategory::stations, {ResourceKind::station}},
    };
    for (const Case& c : cases) {
        std::vector<ResourceKind> kept;
        for (ResourceKind kind : every) {
            if (BrowseDerivation::categoryKeeps(c.category, kind)) kept.push_back(kind);
        }
        EXPECT_EQ(kept, c.kept) << rawValue(c.category);
    }
}

TEST(BrowseDerivationTest, FiltersMatchTheirFieldsIgnoringCaseAndDiacritics) {
    Track::Parts parts{};
    parts.id = catalogSong("1");
    parts.title = "Café";
    parts.artist = "Zoë";
    parts.album = "Noon";
    const Track song(parts);
    struct Case {
        std::string filter;
        bool kept;
    };
    // The empty filter keeps the song. The others reach one field each: "cafe" finds the title
    // "Café" without its accent, "ZOE" finds the artist "Zoë" across case and diaeresis, and "noo"
    // finds the album "Noon" by a part of the word.
    for (const Case& c : {Case{"", true}, Case{"cafe", true}, Case{"ZOE", true}, Case{"noo", true},
                          Case{"midnight", false}}) {
        EXPECT_EQ(BrowseDerivation::matches(song, c.filter), c.kept) << c.filter;
    }
    // The card's id is "2" while its title and curator hold no digit, so the failing match on "2"
    // shows that the filter does not look at identifiers.
    const MusicResource card = fixtures::resource(catalogSong("2"), "Title", "Curator");
    EXPECT_TRUE(BrowseDerivation::matches(card, "curat"));
    EXPECT_FALSE(BrowseDerivation::matches(card, "2"));
}

TEST(BrowseDerivationTest, AlbumSongsStandDiscByDiscEachInTheSortsOrder) {
    auto song = [](std::string id, std::string title, std::int64_t disc) {
        Track::Parts parts{};
        parts.id = catalogSong(id);
        parts.title = title;
        parts.discNumber = disc;
        return Track(parts);
    };
    // Titles in order A, B, C, D belong to ids 2, 1, 4, 3. The first two are on disc 1 and the
    // last two on disc 2.
    const std::vector<Track> album{song("1", "B", 1), song("2", "A", 1), song("3", "D", 2), song("4", "C", 2)};
    CollationKeyMemo keys;
    // The result holds indexes into album, not songs, so it means something only together with
    // that same vector, unchanged. The last argument hands over the whole album.
    const auto positions = BrowseDerivation::songPositions(album, "", BrowseSort::title, keys, &album);
    std::vector<std::string> ids;
    for (const auto& track : BrowseTrackList(album, positions)) ids.push_back(track.id.rawValue);
    EXPECT_EQ(ids, (std::vector<std::string>{"2", "1", "4", "3"}));
}

TEST(BrowseDerivationTest, SongsStandInTheOrderOfTheBrowseOrdering) {
    auto song = [](std::string id, std::string title, std::string artist, std::optional<double> duration) {
        Track::Parts parts{};
        parts.id = catalogSong(id);
        parts.title = title;
        parts.artist = artist;
        parts.duration = duration;
        return Track(parts);
    };
    // The songs are chosen to tie: "Café" and "cafe", "Émile" and "emile", "Zoë" and "zoe" read
    // alike once case and accents are ignored, 200 and 90 each occur twice, and one length is
    // missing while another is not a number. Two sorts that break ties differently would part
    // here.
    const std::vector<Track> source{song("1", "Track 10", "Émile", 200),  song("2", "track 2", "emile", std::nullopt),
                                    song("3", "Café", "Zoë", 200),        song("4", "cafe", "Abba", 90),
                                    song("5", "Track 1", "Émile", std::nan("")), song("6", "Café", "zoe", 90)};
    // Joining the ids without a separator is unambiguous only while each id is a single digit.
    auto ids = [](const auto& tracks) {
        std::string text;
        for (const auto& track : tracks) text += track.id.rawValue;
        return text;
    };
    // One memo serves all the derivations below, so a key kept while sorting by title must not be
    // given out for an artist later.
    CollationKeyMemo keys;
    auto derived = [&](std::string_view filter, BrowseSort sort) {
        // The positions are a temporary that ends with this statement, so copied() makes tracks
        // that stand on their own before the lambda returns.
        return BrowseTrackList(source, BrowseDerivation::songPositions(source, filter, sort, keys)).copied();
    };
    // No order is written out here. The positions must lead to the same sequence as
    // BrowseOrdering::sortedTracks, so a change to one of the two rules alone fails.
    for (BrowseSort sort : {BrowseSort::original, BrowseSort::title, BrowseSort::artist, BrowseSort::duration}) {
        EXPECT_EQ(ids(derived("", sort)), ids(BrowseOrdering::sortedTracks(source, sort))) << rawValue(sort);
    }
    // "caf" keeps ids 3, 4 and 6. Filtering the whole list and then sorting must give what sorting
    // just those three gives.
    EXPECT_EQ(ids(derived("caf", BrowseSort::title)),
              ids(BrowseOrdering::sortedTracks({source[2], source[3], source[5]}, BrowseSort::title)));
}

TEST(PageScopeTest, EqualPagesReadAlikeAndDifferentPagesDiffer) {
    const MusicResource album = fixtures::album("x");
    // The copies share the raw id "x" and the kind with the first album. One differs only in
    // origin, the other only in playlistSource, so the page text has to carry both.
    MusicResource libraryAlbum = album;
    libraryAlbum.id.origin = ResourceOrigin::library;
    MusicResource sourced = album;
    sourced.playlistSource = LibraryPlaylistSource::appleMusicAPI;
    const std::vector<PageScope::Page> distinct{
        {},
        {.collection = BrowseCollection::library},
        {.collection = BrowseCollection::pins},
        {.category = BrowseCategory::songs},
        {.searchTerm = "t"},
        {.resource = album},
        {.resource = libraryAlbum},
        {.resource = sourced},
        {.playlistID = UUID::random()},
        {.isExploring = true, .exploreScope = "k"},
    };
    // Equal texts collapse in the set, so its size matches the number of pages only if no two of
    // the ten read the same.
    std::set<std::string> texts;
    for (const auto& page : distinct) texts.insert(PageScope::text(page));
    EXPECT_EQ(texts.size(), distinct.size());
    // A search term that is present but empty gives the same text as having no term.
    EXPECT_EQ(PageScope::text({.searchTerm = ""}), PageScope::text({}));
    // An exploring page is named by its scope alone: the album set beside it leaves no trace in
    // the text.
    EXPECT_EQ(PageScope::text({.isExploring = true, .exploreScope = "k", .resource = album}), "explore:k");
}

// Raw texts are matched exactly. "Songs" fails on its capital letter, and an unknown word yields
// no value instead of a default.
TEST(PageValuesTest, RawValues) {
    EXPECT_EQ(fromRawValue<BrowseCategory>("songs"), BrowseCategory::songs);
    EXPECT_FALSE(fromRawValue<BrowseCategory>("Songs"));
    EXPECT_FALSE(fromRawValue<BrowseCategory>("tracks"));
    std::vector<std::string_view> sections;
    // Both the texts and their order are compared, so adding, renaming or moving a section fails
    // here.
    for (const auto& [section, raw] : RawValues<SidebarSection>::cases) sections.push_back(raw);
    EXPECT_EQ(sections, (std::vector<std::string_view>{"playlists", "queue", "history", "liked", "disliked",
                                                        "resting"}));
}

}  // namespace
}  // namespace browse_derivation_test
}  // namespace lorvane
