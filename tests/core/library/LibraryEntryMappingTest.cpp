// Page entries as core values: library songs with their catalog song, ISRC and credited artists;
// playlist entries of library and catalog songs; library playlists with their covers.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LorvaneCore/library/LibraryPlaylistTrackPage.h"
#include "LorvaneCore/library/LibrarySongPage.h"
#include "LorvaneCore/catalog/CatalogError.h"

namespace lorvane {
namespace library_entry_mapping_test {
namespace {

const ArtworkTrust trust;

LibrarySongPage::Entry songEntry(const std::string& json) {
    return LibrarySongPage::decode(R"({"data":[)" + json + "]}").data.at(0);
}

LibraryPlaylistTrackPage::Entry trackEntry(const std::string& json) {
    return LibraryPlaylistTrackPage::decode(R"({"data":[)" + json + "]}").data.at(0);
}

// A library song whose catalog candidates are `candidates` (a JSON list).
std::string librarySong(const std::string& candidates, const std::string& extraAttributes = "") {
    return R"({"id":"i.1","type":"library-songs","attributes":{"name":"Song")" + extraAttributes +
           R"(},"relationships":{"catalog":{"data":)" + candidates + "}}}";
}

// A catalog song candidate crediting `artists` (a JSON object of the relationship).
std::string creditedCandidate(const std::string& artists) {
    return R"([{"id":"100","type":"songs","attributes":{"isrc":"usrc17607839"},"relationships":{"artists":)" +
           artists + "}}]";
}

std::string artist(const std::string& id, const std::string& name, const std::string& artwork = "") {
    std::string attributes = R"("name":")" + name + R"(")";
    if (!artwork.empty()) attributes += R"(,"artwork":{"url":")" + artwork + R"("})";
    return R"({"id":")" + id + R"(","type":"artists","attributes":{)" + attributes + "}}";
}

bool failsAsUnavailable(const std::function<void()>& body) {
    try {
        body();
    } catch (const CatalogError& error) {
        return error == CatalogError(CatalogError::Case::resourceUnavailable);
    }
    return false;
}

TEST(LibrarySongEntryTest, ALibrarySongBecomesATrackWithItsCatalogIdentity) {
    const Track track = songEntry(R"({"id":"i.1","type":"library-songs","attributes":{
        "name":"Song","artistName":"Artist","albumName":"Album","durationInMillis":500,"trackNumber":0,
        "discNumber":2,"artwork":{"url":"https://example.com/{w}x{h}/a.jpg"}},
        "relationships":{"catalog":{"data":[{"id":"","type":"songs"},{"id":"a1","type":"albums"},
                                            {"id":"100","type":"songs","attributes":{"isrc":" usrc17607839 "}}]}}})")
                            .track(trust);
    EXPECT_EQ(track.id, (ResourceID{"i.1", ResourceKind::song, ResourceOrigin::library}));
    EXPECT_EQ(track.title, "Song");
    EXPECT_EQ(track.artist, "Artist");
    EXPECT_EQ(track.duration, 0.5);
    // The merge decides about untrusted song artwork, so it is kept here.
    EXPECT_EQ(track.artworkURL, URL::make("https://example.com/240x240/a.jpg"));
    EXPECT_EQ(track.isrc, "USRC17607839");
    EXPECT_EQ(track.catalogID, (ResourceID{"100", ResourceKind::song, ResourceOrigin::catalog}));
    EXPECT_EQ(track.trackNumber, std::nullopt);
    EXPECT_EQ(track.discNumber, 2);
    EXPECT_EQ(track.creditedArtists, std::nullopt);
}

TEST(LibrarySongEntryTest, WithoutUsableCandidateThereIsNoCatalogIdentity) {
    const Track bare = songEntry(R"({"id":"i.1","type":"library-songs","attributes":{"name":"S"}})").track(trust);
    EXPECT_EQ(bare.catalogID, std::nullopt);
    EXPECT_EQ(bare.isrc, std::nullopt);
    EXPECT_EQ(bare.artist, "");
    const Track noAttributes = songEntry(librarySong(R"([{"id":"100","type":"songs"}])")).track(trust);
    EXPECT_TRUE(noAttributes.catalogID.has_value());
    EXPECT_EQ(noAttributes.isrc, std::nullopt);
    const Track badCode = songEntry(librarySong(R"([{"id":"100","type":"songs","attributes":{"isrc":"US-RC1"}}])"))
                              .track(trust);
    EXPECT_EQ(badCode.isrc, std::nullopt);
}

TEST(LibrarySongEntryTest, EntriesThatAreNoUsableLibrarySongsFailTheRead) {
    const std::string tooLong(257, 'x');
    for (const std::string& json : {
             std::string(R"({"id":"i.1","type":"music-videos","attributes":{"name":"V"}})"),
             std::string(R"({"id":"1","type":"songs","attributes":{"name":"S"}})"),
             std::string(R"({"id":"","type":"library-songs","attributes":{"name":"S"}})"),
             R"({"id":")" + tooLong + R"(","type":"library-songs","attributes":{"name":"S"}})",
         }) {
        const auto entry = songEntry(json);
        EXPECT_TRUE(failsAsUnavailable([&] { entry.track(trust); })) << json;
    }
    const std::string longest(256, 'x');
    EXPECT_NO_THROW(songEntry(R"({"id":")" + longest + R"(","type":"library-songs","attributes":{"name":"S"}})")
                        .track(trust));
}

TEST(LibrarySongEntryTest, CreditedArtistsAreAllOrNothing) {
    using Artists = std::optional<std::vector<std::string>>;
    auto credits = [](const std::string& relationship) -> Artists {
        const auto track = songEntry(librarySong(creditedCandidate(relationship))).track(trust);
        if (!track.creditedArtists) return std::nullopt;
        std::vector<std::string> names;
        for (const auto& artist : *track.creditedArtists) names.push_back(artist.id.rawValue + ":" + artist.title);
        return names;
    };
    struct Row {
        const char* name;
        std::string relationship;
        Artists expected;
    };
    const Row rows[] = {
        {"two artists in order", R"({"data":[)" + artist("2", "B") + "," + artist("1", " A ") + "]}",
         std::vector<std::string>{"2:B", "1: A "}},
        {"a repeat kept once", R"({"data":[)" + artist("1", "A") + "," + artist("1", "A again") + "]}",
         std::vector<std::string>{"1:A"}},
        {"an incomplete list", R"({"data":[)" + artist("1", "A") + R"(],"next":"/more"})", std::nullopt},
        {"an empty list", R"({"data":[]})", std::nullopt},
        {"no data", R"({})", std::nullopt},
        {"a blank name", R"({"data":[)" + artist("1", "A") + "," + artist("2", "  ") + "]}", std::nullopt},
        {"an identifier with a space", R"({"data":[)" + artist("1 2", "A") + "]}", std::nullopt},
        {"another type", R"({"data":[{"id":"1","type":"library-artists","attributes":{"name":"A"}}]})",
         std::nullopt},
        {"no attributes", R"({"data":[{"id":"1","type":"artists"}]})", std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(credits(row.relationship), row.expected) << row.name;
    }
}

TEST(LibrarySongEntryTest, CreditedArtistsAreCatalogArtistsWithTrustedCoversOnly) {
    const std::string relationship = R"({"data":[)" +
                                     artist("1", "A", "https://is1.mzstatic.com/{w}x{h}bb.jpg") + "," +
                                     artist("2", "B", "https://example.com/{w}x{h}bb.jpg") + "]}";
    const auto artists = *songEntry(librarySong(creditedCandidate(relationship))).track(trust).creditedArtists;
    ASSERT_EQ(artists.size(), 2u);
    EXPECT_EQ(artists[0].id, (ResourceID{"1", ResourceKind::artist, ResourceOrigin::catalog}));
    EXPECT_EQ(artists[0].artworkURL, URL::make("https://is1.mzstatic.com/320x320bb.jpg"));
    EXPECT_EQ(artists[0].subtitle, "");
    EXPECT_EQ(artists[0].artistSource, std::nullopt);
    EXPECT_EQ(artists[1].artworkURL, std::nullopt);
}

TEST(LibraryPlaylistTrackEntryTest, LibraryAndCatalogSongsBecomeTracksAndOtherEntriesAreSkipped) {
    const auto catalogSong = trackEntry(R"({"id":"200","type":"songs","attributes":{"name":"Catalog"}})").track(trust);
    ASSERT_TRUE(catalogSong);
    EXPECT_EQ(catalogSong->id, (ResourceID{"200", ResourceKind::song, ResourceOrigin::catalog}));
    EXPECT_EQ(catalogSong->catalogID, catalogSong->id);

    const std::string tooLong(257, '7');
    const auto librarySongTrack =
        trackEntry(R"({"id":"i.1","type":"library-songs","attributes":{"name":"Lib"},"relationships":{"catalog":{"data":[
            {"id":"a","type":"albums"},{"id":")" + tooLong + R"(","type":"songs"},{"id":"300","type":"songs"}]}}})")
            .track(trust);
    ASSERT_TRUE(librarySongTrack);
    EXPECT_EQ(librarySongTrack->id.origin, ResourceOrigin::library);
    EXPECT_EQ(librarySongTrack->catalogID, (ResourceID{"300", ResourceKind::song, ResourceOrigin::catalog}));

    EXPECT_EQ(trackEntry(R"({"id":"v.1","type":"library-music-videos"})").track(trust), std::nullopt);
}

TEST(LibraryPlaylistTrackEntryTest, SongEntriesWithoutIdentifierAttributesOrNameFail) {
    for (const char* json : {
             R"({"id":"","type":"library-songs","attributes":{"name":"S"}})",
             R"({"id":"i.1","type":"library-songs"})",
             R"({"id":"i.1","type":"songs","attributes":{"artistName":"A"}})",
         }) {
        const auto entry = trackEntry(json);
        EXPECT_TRUE(failsAsUnavailable([&] { entry.track(trust); })) << json;
    }
}

TEST(LibraryPlaylistTrackEntryTest, DurationArtworkAndISRCRules) {
    auto withAttributes = [](const std::string& attributes, const std::string& candidates = "[]") {
        return trackEntry(R"({"id":"i.1","type":"library-songs","attributes":{"name":"S")" + attributes +
                          R"(},"relationships":{"catalog":{"data":)" + candidates + "}}}")
            .track(trust)
            .value();
    };
    EXPECT_EQ(withAttributes(R"(,"durationInMillis":-5)").duration, std::nullopt);
    EXPECT_EQ(withAttributes(R"(,"durationInMillis":0)").duration, 0.0);
    EXPECT_EQ(withAttributes(R"(,"durationInMillis":500)").duration, 0.5);

    EXPECT_EQ(withAttributes(R"(,"artwork":{"url":"https://is2.mzstatic.com/{w}/{h}/{w}.jpg"})").artworkURL,
              URL::make("https://is2.mzstatic.com/240/240/240.jpg"));
    EXPECT_EQ(withAttributes(R"(,"artwork":{"url":"https://example.com/{w}x{h}.jpg"})").artworkURL, std::nullopt);
    EXPECT_EQ(withAttributes(R"(,"artwork":{"url":"http://is2.mzstatic.com/{w}x{h}.jpg"})").artworkURL, std::nullopt);

    const std::string candidate = R"([{"id":"100","type":"songs","attributes":{"isrc":"GBAYE0601498"}}])";
    EXPECT_EQ(withAttributes(R"(,"isrc":"USRC17607839")", candidate).isrc, "USRC17607839");
    EXPECT_EQ(withAttributes("", candidate).isrc, "GBAYE0601498");
    // The entry's own code decides even when it is unusable.
    EXPECT_EQ(withAttributes(R"(,"isrc":"not a code")", candidate).isrc, std::nullopt);
}

}  // namespace
}  // namespace library_entry_mapping_test
}  // namespace lorvane
