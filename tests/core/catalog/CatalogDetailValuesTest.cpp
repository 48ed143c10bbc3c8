// The coded parts of catalog answers: details with an artist's shelves, song attributions, Explore
// pages and curator album pages, as the disk cache writes and reads them inside CatalogResults.
#include <gtest/gtest.h>

#include "../CoreFixtures.h"
#include "LorvaneCore/catalog/CatalogResults.h"
#include "LorvaneCore/foundation/Json.h"

namespace lorvane {
namespace catalog_detail_values_test {
namespace {

// Builds catalog records from small fixtures, turns them into JSON and back, and checks what
// survives, what is left out and what is refused. The helpers here supply the values; the
// round-trip test gathers them in one CatalogResults, so a single encode and decode covers the
// nested parts together. Later tests encode single parts to see which keys appear, then decode
// hand-written JSON with a missing key or a wrong value. A fault deep inside a part must surface
// as json::DecodingError for the whole CatalogResults, not as a record with that part dropped.
Track timedTrack(std::string raw, std::optional<double> duration) {
    Track::Parts parts;
    parts.id = fixtures::catalogSong(std::move(raw));
    parts.title = "Song";
    parts.duration = duration;
    return Track(std::move(parts));
}

MusicResource artist(std::string raw) {
    return fixtures::resource(ResourceID{std::move(raw), ResourceKind::artist, ResourceOrigin::catalog}, "Artist");
}

// Leaves trackCount and creditedArtists unset; the round-trip test relies on this when it expects
// both to be absent after decoding.
CatalogDetail artistDetail() {
    CatalogDetail detail;
    detail.resource = artist("art.1");
    detail.tracks = {timedTrack("1", 200)};
    detail.albums = {fixtures::album("a.1")};
    // The first section says loadedCount 3 but holds one resource, so the count must be stored as
    // given and not worked out from the list. The second covers an empty section with a zero
    // count.
    detail.artistSections = std::vector<ArtistCatalogSection>{
        {.kind = ArtistCatalogSectionKind::liveAlbums, .resources = {fixtures::album("a.2")}, .hasMore = true, .loadedCount = 3},
        {.kind = ArtistCatalogSectionKind::featuredPlaylists, .resources = {}, .hasMore = false, .loadedCount = 0}};
    detail.relatedArtists = {artist("art.2")};
    detail.station = fixtures::resource(ResourceID{"ra.1", ResourceKind::station, ResourceOrigin::catalog});
    detail.genres = {"Pop"};
    return detail;
}

// Gives an equal value on each call, so the cursor's playlist, the pending album and the page's
// evidence agree. The half second in checkedAt shows whether fractions of a second survive the
// text form.
CuratorAlbumEvidence evidence() {
    return CuratorAlbumEvidence{.curatorKind = CatalogExploreItem::Kind::appleCurator,
                                .curatorID = "1441811365",
                                .playlistID = ResourceID{"pl.1", ResourceKind::playlist, ResourceOrigin::catalog},
                                .songID = fixtures::catalogSong("9"),
                                .albumID = ResourceID{"a.9", ResourceKind::album, ResourceOrigin::catalog},
                                .storefront = "us",
                                .checkedAt = Date(1000.5)};
}

TEST(CatalogDetailValuesTest, TotalDurationCountsOnlyTracksThatHaveOne) {
    CatalogDetail detail;
    EXPECT_EQ(detail.totalDuration(), 0);
    // The track without a duration adds nothing and does not make the total unknown: 200 + 100.5 =
    // 300.5.
    detail.tracks = {timedTrack("1", 200), timedTrack("2", std::nullopt), timedTrack("3", 100.5)};
    EXPECT_DOUBLE_EQ(detail.totalDuration(), 300.5);
}

TEST(CatalogDetailValuesTest, EveryPartOfARecordRoundTripsThroughTheCacheForm) {
    CatalogResults results;
    results.detail = artistDetail();
    // One attribution has artists and an album, the other has neither, and their IDs come from the
    // catalog and the library, so both shapes pass through the same list.
    results.attributions = std::vector<SongAttribution>{
        {.id = fixtures::catalogSong("1"), .artists = {artist("art.1")}, .album = fixtures::album("a.1")},
        {.id = fixtures::librarySong("i.2"), .artists = {}, .album = std::nullopt}};
    CatalogExplorePage explore;
    explore.items = {CatalogExploreItem{.id = "s.1", .kind = CatalogExploreItem::Kind::stationGenre, .title = "Rock",
                                        .artworkURL = std::nullopt}};
    explore.tracks = {timedTrack("5", 10)};
    explore.hasMore = true;
    explore.nextReference = "/v1/catalog/us/station-genres?offset=25";
    results.explore = explore;
    CuratorAlbumCursor cursor;
    cursor.curatorID = "c.1";
    cursor.storefront = "us";
    cursor.locale = "en_US";
    cursor.loadedPlaylists = true;
    cursor.currentPlaylistID = evidence().playlistID;
    // The pending album carries its own evidence, which puts a nested record two levels down
    // inside the cursor.
    cursor.pendingAlbums = {CuratorAlbumAssociation{.album = fixtures::album("a.9"), .evidence = evidence()}};
    cursor.visitedTrackReferences = {"pl.1:initial"};
    cursor.apiCalls = 4;
    // The cursor's stoppedReason differs from the page's stopReason below, so code that mixed up
    // the two fields would be caught.
    cursor.stoppedReason = CuratorAlbumStopReason::tracksLimit;
    results.curatorAlbumPage = CuratorAlbumDiscoveryPage{.albums = {fixtures::album("a.9")},
                                                         .evidence = {evidence()},
                                                         .cursor = cursor,
                                                         .partialFailure = true,
                                                         .stopReason = CuratorAlbumStopReason::repeatedCursor};

    // Comparing two encodings cannot reveal a field that encoding itself skips, so the checks
    // further down also look at single decoded fields.
    const std::string text = json::encodeText(results);
    const auto decoded = json::decodeText<CatalogResults>(text);
    // Decoding then encoding again gives the same text: no part is lost or changed on the way.
    EXPECT_EQ(json::encodeText(decoded), text);

    ASSERT_TRUE(decoded.detail);
    EXPECT_EQ(decoded.detail->resource, artist("art.1"));
    ASSERT_TRUE(decoded.detail->artistSections);
    EXPECT_EQ(decoded.detail->artistSections->at(0).kind, ArtistCatalogSectionKind::liveAlbums);
    EXPECT_EQ(decoded.detail->artistSections->at(0).loadedCount, 3);
    // Optionals that were never set come back empty, not as zero or an empty list.
    EXPECT_FALSE(decoded.detail->trackCount);
    EXPECT_FALSE(decoded.detail->creditedArtists);
    EXPECT_EQ(decoded.attributions, results.attributions);
    ASSERT_TRUE(decoded.explore);
    EXPECT_EQ(decoded.explore->nextReference, explore.nextReference);
    ASSERT_TRUE(decoded.curatorAlbumPage && decoded.curatorAlbumPage->cursor);
    EXPECT_EQ(decoded.curatorAlbumPage->cursor->stoppedReason, CuratorAlbumStopReason::tracksLimit);
    EXPECT_EQ(decoded.curatorAlbumPage->evidence.at(0).checkedAt, Date(1000.5));
    EXPECT_FALSE(decoded.suggestions);
}

TEST(CatalogDetailValuesTest, AbsentPartsAreLeftOutNeverWrittenAsNull) {
    CatalogDetail detail;
    detail.resource = fixtures::album("a.1");
    detail.trackCount = 0;
    // This sets the optional to the reference date itself, which is written as the plain number 0
    // and so could be mistaken for a missing date.
    detail.releaseDate = Date(0);
    detail.creditedArtists = std::vector<MusicResource>{};
    const json::Json encoded = json::encode(detail);
    // A key written with null would still make contains return true, so this check tells a
    // left-out key from a null one.
    for (const char* key : {"artistSections", "station"}) EXPECT_FALSE(encoded.contains(key)) << key;
    // Zero, the reference date and an empty list are values, not absences.
    EXPECT_EQ(encoded.at("trackCount"), 0);
    EXPECT_EQ(encoded.at("releaseDate"), 0);
    EXPECT_EQ(encoded.at("creditedArtists"), json::Json::array());

    // The empty braces for album give an optional without a value, not a default-made album.
    const json::Json attribution = json::encode(SongAttribution{.id = fixtures::catalogSong("1"), .artists = {}, .album = {}});
    EXPECT_FALSE(attribution.contains("album"));

    CatalogExplorePage page;
    // The flag is set, yet the exact text below has no key for it: it belongs to the page in
    // memory only. The unset nextReference is missing from the text too.
    page.coversLeftOutForWait = true;
    EXPECT_EQ(json::encodeText(page), R"({"items":[],"resources":[],"tracks":[],"hasMore":false})");
}

TEST(CatalogDetailValuesTest, ACoversFlagInStoredJsonIsNotBelieved) {
    // The stored flag does not make decoding fail; it is passed over like an unknown key, and the
    // field keeps false.
    const auto page = json::decodeText<CatalogExplorePage>(
        R"({"items":[],"resources":[],"tracks":[],"hasMore":false,"coversLeftOutForWait":true})");
    EXPECT_FALSE(page.coversLeftOutForWait);
}

TEST(CatalogDetailValuesTest, MissingRequiredKeysAndMalformedPartsFailTheWholeRecord) {
    // Holds the inside of a detail object without its braces and without genres, so a case can
    // append more keys. The first case below fails for want of genres; the other detail cases add
    // it.
    const std::string detailBase =
        R"("resource":)" + json::encodeText(fixtures::album("a.1")) + R"(,"tracks":[],"albums":[],"relatedArtists":[])";
    // Ends in a comma with the object still open, so each text must add at least one more key and
    // the closing brace.
    const std::string head = R"({"tracks":[],"resources":[],"hasMore":false,)";
    struct Case {
        const char* name;
        std::string text;
    };
    // Each text is well-formed JSON with one fault, named beside it. The faults sit at different
    // depths, from a key of the part itself to a value inside a list item.
    const Case failing[] = {
        {"detail without genres", head + R"("detail":{)" + detailBase + "}}"},
        {"detail with a text track count", head + R"("detail":{)" + detailBase + R"(,"genres":[],"trackCount":"3"})" + "}"},
        {"section of an unknown kind", head + R"("detail":{)" + detailBase +
                                           R"(,"genres":[],"artistSections":[{"kind":"videos","resources":[],"hasMore":false,"loadedCount":0}]}})"},
        {"section without loadedCount", head + R"("detail":{)" + detailBase +
                                            R"(,"genres":[],"artistSections":[{"kind":"albums","resources":[],"hasMore":false}]}})"},
        {"attribution without artists", head + R"("attributions":[{"id":)" + json::encodeText(fixtures::catalogSong("1")) + "}]}"},
        {"explore page without tracks", head + R"("explore":{"items":[],"resources":[],"hasMore":false}})"},
        {"explore item of an unknown kind", head + R"("explore":{"items":[{"id":"1","kind":"label","title":"T"}],"resources":[],"tracks":[],"hasMore":false}})"},
        {"curator page with an unknown stop reason", head + R"("curatorAlbumPage":{"albums":[],"evidence":[],"partialFailure":false,"stopReason":"tired"}})"},
        {"curator page without partialFailure", head + R"("curatorAlbumPage":{"albums":[],"evidence":[]}})"},
    };
    for (const auto& c : failing) {
        EXPECT_THROW(json::decodeText<CatalogResults>(c.text), json::DecodingError) << c.name;
    }

    // Null under an optional key reads the same as a missing key, although encoding does not write
    // such nulls.
    const auto nulls = json::decodeText<CatalogResults>(
        head + R"("detail":null,"explore":null,"attributions":null,"curatorAlbumPage":null})");
    EXPECT_FALSE(nulls.detail || nulls.explore || nulls.attributions || nulls.curatorAlbumPage);
    // The same base as the failing cases, now with genres, decodes despite null options and an
    // unknown key. This also shows that the base is not what makes those cases throw.
    const auto lenient = json::decodeText<CatalogResults>(
        head + R"("detail":{)" + detailBase + R"(,"genres":["Pop"],"station":null,"creditedArtists":null,"extra":1}})");
    ASSERT_TRUE(lenient.detail);
    EXPECT_FALSE(lenient.detail->station || lenient.detail->creditedArtists);
}

}  // namespace
}  // namespace catalog_detail_values_test
}  // namespace lorvane
