// The address rules of the Explore reads, the artwork template fill, and the web API pages' forms.
#include <gtest/gtest.h>

#include "LorvaneCore/explore/CatalogCuratorSearchResponse.h"
#include "LorvaneCore/explore/CatalogExploreRESTPage.h"
#include "LorvaneCore/explore/ExploreReadKey.h"
#include "LorvaneCore/explore/ExploreWebAddress.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane {
namespace explore_address_test {
namespace {

// Feeds fixed text to the Explore address builders, the artwork filler, the page readers and the
// key maker, and compares the results with exact strings. No request is sent: root only serves as
// the base that addresses are built on and compared with. The helpers accepted and built turn a
// URLError into a word, so good and refused addresses fit in the same kind of check. The later
// tests decode small JSON pages and look at which entries become resources or items.
const URL root = *URL::make("https://api.music.apple.com");
const ArtworkTrust trust;

// Tells badURL from other URLError cases, so an address refused with a different case does not
// match the table. Exceptions of other types pass through and fail the test.
std::string accepted(std::string_view text, std::string_view expectedPath) {
    try {
        return ExploreWebAddress::webAPIURL(root, text, expectedPath).absoluteString();
    } catch (const URLError& error) {
        return error.errorCase() == URLError::Case::badURL ? "badURL" : "other";
    }
}

TEST(ExploreWebAddressTest, ANextReferenceIsFollowedOnlyOnTheHostAndPath) {
    const std::string genres = "/v1/catalog/us/station-genres";
    // A bare path is joined to the root and keeps its query. Port 443 is the https default, so
    // naming it is accepted and stays in the text, while 8443, plain http, a user name or a
    // fragment is refused.
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {genres + "?offset=25", "https://api.music.apple.com/v1/catalog/us/station-genres?offset=25"},
        {"/v1/catalog/us/stations?offset=25", "badURL"},
        {"https://elsewhere.example/v1/catalog/us/station-genres", "badURL"},
        {"http://api.music.apple.com/v1/catalog/us/station-genres", "badURL"},
        {"https://api.music.apple.com:8443/v1/catalog/us/station-genres", "badURL"},
        {"https://api.music.apple.com:443/v1/catalog/us/station-genres",
         "https://api.music.apple.com:443/v1/catalog/us/station-genres"},
        {"https://user@api.music.apple.com/v1/catalog/us/station-genres", "badURL"},
        {genres + "#top", "badURL"},
    };
    for (const auto& c : cases) EXPECT_EQ(accepted(c.text, genres), c.expected) << c.text;
}

// Takes the build as a function so that the throwing call runs inside the try. Unlike accepted, it
// does not look at the error's case.
std::string built(const std::function<URL()>& build) {
    try {
        return build().absoluteString();
    } catch (const URLError&) {
        return "badURL";
    }
}

TEST(ExploreWebAddressTest, CuratorAddressesNeedTwoLettersAndACuratorWithAValidID) {
    const CatalogExploreItem apple{"123", CatalogExploreItem::Kind::appleCurator, "A", std::nullopt};
    const CatalogExploreItem genre{"123", CatalogExploreItem::Kind::genre, "G", std::nullopt};
    const CatalogExploreItem slashed{"1/2", CatalogExploreItem::Kind::curator, "C", std::nullopt};
    // Blank search text becomes "Apple Music", the country is lowercased and the offset -3 becomes
    // 0.
    EXPECT_EQ(built([&] { return ExploreWebAddress::searchURL(root, "US", "  ", -3); }),
              "https://api.music.apple.com/v1/catalog/us/search?term=Apple%20Music&types=apple-curators,curators&limit=25&offset=0");
    EXPECT_EQ(built([&] { return ExploreWebAddress::searchURL(root, "us", " fabric ", 50); }),
              "https://api.music.apple.com/v1/catalog/us/search?term=fabric&types=apple-curators,curators&limit=25&offset=50");
    // The last country is one accented letter stored as two bytes, so a check of the length alone
    // would let it through.
    for (const std::string storefront : {"usa", "u1", "\xc3\xa9"}) {
        EXPECT_EQ(built([&] { return ExploreWebAddress::searchURL(root, storefront, "", 0); }), "badURL") << storefront;
    }
    // Without a reference, the address is built from the item's kind and ID.
    EXPECT_EQ(built([&] { return ExploreWebAddress::playlistsURL(root, "us", apple, std::nullopt); }),
              "https://api.music.apple.com/v1/catalog/us/apple-curators/123/playlists");
    EXPECT_EQ(built([&] {
                  return ExploreWebAddress::playlistsURL(root, "us", apple,
                                                         "/v1/catalog/us/apple-curators/123/playlists?offset=25");
              }),
              "https://api.music.apple.com/v1/catalog/us/apple-curators/123/playlists?offset=25");
    // The reference must point to the playlists path itself; the curator's own path above it is
    // refused.
    EXPECT_EQ(built([&] { return ExploreWebAddress::playlistsURL(root, "us", apple, "/v1/catalog/us/apple-curators/123"); }),
              "badURL");
    // A genre is refused for its kind even though its ID is valid. The next item has an accepted
    // kind, but its ID would add a path segment.
    EXPECT_EQ(built([&] { return ExploreWebAddress::curatorURL(root, "us", genre); }), "badURL");
    EXPECT_EQ(built([&] { return ExploreWebAddress::curatorURL(root, "us", slashed); }), "badURL");
}

TEST(ExploreWebAddressTest, LabelCuratorsAreAskedByOneToTwentyFiveDifferentIDs) {
    EXPECT_EQ(built([&] { return ExploreWebAddress::labelCuratorsURL(root, "gb", {"1", "2"}); }),
              "https://api.music.apple.com/v1/catalog/gb/apple-curators?ids=1,2");
    EXPECT_EQ(built([&] { return ExploreWebAddress::labelCuratorsURL(root, "gb", {}); }), "badURL");
    // A repeated ID is refused, not merged into one.
    EXPECT_EQ(built([&] { return ExploreWebAddress::labelCuratorsURL(root, "gb", {"1", "1"}); }), "badURL");
    EXPECT_EQ(built([&] { return ExploreWebAddress::labelCuratorsURL(root, "gb", {"1", "a b"}); }), "badURL");
    EXPECT_EQ(built([&] { return ExploreWebAddress::labelCuratorsURL(root, "gb", std::vector<std::string>(26, "x")); }),
              "badURL");
}

TEST(ExploreArtworkTemplateTest, OnlyTrustedFilledTemplatesGiveACover) {
    // The fill puts 320 for width and height, "bb" for {c} and "jpg" for {f}; a placeholder it
    // does not know, such as {x}, means no cover. The host must be a subdomain, so
    // "evilmzstatic.com" fails although it ends in the same letters. Letter case in the host does
    // not matter and is kept in the result.
    struct Case {
        std::string artworkTemplate;
        std::string expected;
    } cases[] = {
        {"https://is1-ssl.mzstatic.com/image/a/{w}x{h}{c}.{f}", "https://is1-ssl.mzstatic.com/image/a/320x320bb.jpg"},
        {"https://is1-ssl.mzstatic.com/image/a/{w}x{h}{x}.{f}", "-"},
        {"not a url {w}", "-"},
        {"http://is1.mzstatic.com/a/{w}.jpg", "-"},
        {"https://is1.mzstatic.com:8443/a/{w}.jpg", "-"},
        {"https://user@is1.mzstatic.com/a/{w}.jpg", "-"},
        {"https://evilmzstatic.com/a/{w}.jpg", "-"},
        {"https://IS1.MZSTATIC.COM:443/a/{w}.jpg", "https://IS1.MZSTATIC.COM:443/a/320.jpg"},
    };
    for (const auto& c : cases) {
        // A missing cover is shown as "-" so that it can stand in the table.
        const auto url = CatalogExploreRESTPage::artworkURL(c.artworkTemplate, trust);
        EXPECT_EQ(url ? url->absoluteString() : "-", c.expected) << c.artworkTemplate;
    }
}

TEST(ExploreRESTPageTest, EntriesOfTheWantedTypeBecomeResources) {
    // The type is compared with its letter case, so "Playlists" is not a playlist here. The
    // provider name on p1 is ignored even though its curator name is empty; only the station takes
    // its subtitle from the provider.
    const auto page = json::decodeText<CatalogExploreRESTPage>(R"({"data":[
        {"id":"p1","type":"playlists","attributes":{"name":"One","curatorName":"","stationProviderName":"X"}},
        {"id":"p2","type":"Playlists","attributes":{"name":"Two"}},
        {"id":"s1","type":"stations","attributes":{"name":"Radio","stationProviderName":"Provider"}}],
        "next":"/v1/x?offset=2"})");
    const auto playlists = CatalogExploreRESTPage::resources(ResourceKind::playlist, page.data, trust);
    ASSERT_EQ(playlists.size(), 1u);
    EXPECT_EQ(playlists[0].subtitle, "");
    const auto stations = CatalogExploreRESTPage::resources(ResourceKind::station, page.data, trust);
    ASSERT_EQ(stations.size(), 1u);
    EXPECT_EQ(stations[0].subtitle, "Provider");
    EXPECT_EQ(stations[0].id, (ResourceID{"s1", ResourceKind::station, ResourceOrigin::catalog}));
    // These lack the data list, an entry's attributes and the name inside the attributes, in that
    // order. Each one fails the whole page.
    for (const auto* broken : {R"({"next":"x"})", R"({"data":[{"id":"1","type":"playlists"}]})",
                               R"({"data":[{"id":"1","type":"playlists","attributes":{}}]})"}) {
        EXPECT_THROW(json::decodeText<CatalogExploreRESTPage>(broken), json::DecodingError) << broken;
    }
}

TEST(ExploreRESTPageTest, ACuratorSearchListsAppleCuratorsFirstAndEachTypesIDOnce) {
    // The plain curators come first in the text but second in the page. ID "7" counts once for
    // each type, and the first entry wins, so "C again" is dropped. The entry with an empty ID is
    // dropped as well, leaving two items.
    const auto response = json::decodeText<CatalogCuratorSearchResponse>(R"({"results":{
        "curators":{"data":[{"id":"7","type":"curators","attributes":{"name":"C"}},
                            {"id":"7","type":"curators","attributes":{"name":"C again"}}],"next":"n"},
        "apple-curators":{"data":[{"id":"7","type":"apple-curators","attributes":{"name":"A"}},
                                  {"id":"","type":"apple-curators","attributes":{"name":"Empty"}}]}}})");
    const CatalogExplorePage page = response.page(trust);
    ASSERT_EQ(page.items.size(), 2u);
    EXPECT_EQ(page.items[0].kind, CatalogExploreItem::Kind::appleCurator);
    EXPECT_EQ(page.items[1].title, "C");
    EXPECT_TRUE(page.hasMore);
    // A next reference beside an empty list does not count as more.
    const auto none = json::decodeText<CatalogCuratorSearchResponse>(R"({"results":{"curators":{"data":[],"next":"n"}}})");
    EXPECT_FALSE(none.page(trust).hasMore);
    EXPECT_THROW(json::decodeText<CatalogCuratorSearchResponse>("{}"), json::DecodingError);
}

TEST(ExploreReadKeyTest, TheFirstChartsPageKeyAndATrimmedQuery) {
    // After the version come the section, the item's kind, its ID, the query, the offset and the
    // reference. Missing ones leave an empty piece, so the later pieces keep their places.
    EXPECT_EQ(ExploreReadKey::make(CatalogExploreSection::charts, std::nullopt, "", 0, std::nullopt),
              "explore-v7:charts::::0:");
    const CatalogExploreItem genre{"20", CatalogExploreItem::Kind::genre, "Pop", std::nullopt};
    EXPECT_EQ(ExploreReadKey::make(CatalogExploreSection::stations, genre, "  jazz \n", 20, "next"),
              "explore-v7:stations:genre:20:jazz:20:next");
}

TEST(ExploreReadKeyTest, TheDecodedPageNeverCarriesTheLeftOutFlag) {
    const auto page = json::decodeText<CatalogExplorePage>(
        R"({"items":[],"resources":[],"tracks":[],"hasMore":false,"coversLeftOutForWait":true})");
    EXPECT_FALSE(page.coversLeftOutForWait);
    // "album" is a kind of resource but not of Explore item, so reading it fails.
    EXPECT_THROW(json::decodeText<CatalogExploreItem>(R"({"id":"1","kind":"album","title":"x"})"), json::DecodingError);
}

}  // namespace
}  // namespace explore_address_test
}  // namespace lorvane
