// Strict decoding of the library web pages: what fails the whole page (missing, null, wrong type,
// malformed optional members) and what is absent or ignored.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "LorvaneCore/access/LibraryImportDiagnostics.h"
#include "LorvaneCore/library/LibraryPlaylistPage.h"
#include "LorvaneCore/library/LibraryPlaylistTrackPage.h"
#include "LorvaneCore/library/LibrarySongPage.h"
#include "LorvaneCore/foundation/Json.h"

namespace lorvane {
namespace library_page_formats_test {
namespace {

using Kind = json::DecodingError::Case;

// The outcome of decoding: none for success, else the kind and the detail the log would show.
struct Failure {
    Kind kind;
    // Holds the text with its leading space, exactly as the diagnostics return it.
    std::string detail;
    // Lets EXPECT_EQ compare two optional failures directly, covering kind and detail in one step.
    bool operator==(const Failure&) const = default;
    // GoogleTest finds this function by argument lookup and uses it to print a mismatch in
    // readable form; the kind appears as its number.
    friend void PrintTo(const Failure& failure, std::ostream* out) {
        *out << "kind " << static_cast<int>(failure.kind) << failure.detail;
    }
};

// Page is named by the caller, since it cannot be deduced from the text. One helper thus serves
// all three page types.
template <class Page>
std::optional<Failure> failureOf(const std::string& text) {
    try {
        // The decoded page is dropped, because for the tables it matters only whether decoding
        // throws.
        Page::decode(text);
        return std::nullopt;
    } catch (const json::DecodingError& error) {
        // Kind and detail are recorded separately, so a row also notices when the detail names a
        // different kind than the error carries.
        return Failure{error.errorCase(), LibraryImportDiagnostics::decodingDetail(error)};
    }
}

// A song page with one entry, its attributes and further members given as JSON text.
std::string songPage(const std::string& entryMembers, const std::string& attributes = R"("name":"Song")") {
    // The entry stays open here. The closing brace comes in the return statement, after the
    // optional members have been added, each with its own leading comma.
    std::string entry = R"({"id":"i.1","type":"library-songs")";
    // Empty attributes leave the member out altogether and do not write an empty object.
    // songPage("", "") gives {"data":[{"id":"i.1","type":"library-songs"}]}, which is how the
    // missing attributes are tested.
    if (!attributes.empty()) entry += R"(,"attributes":{)" + attributes + "}";
    if (!entryMembers.empty()) entry += "," + entryMembers;
    return R"({"data":[)" + entry + "}]}";
}

// Unlike songPage, this takes the complete entry with its braces.
std::string trackPage(const std::string& entry) {
    return R"({"data":[)" + entry + "]}";
}

TEST(LibrarySongPageTest, DecodingTable) {
    struct Row {
        const char* name;
        std::string text;
        std::optional<Failure> failure;
    };
    // A required member that is missing gives keyNotFound, and one that is null gives
    // valueNotFound. An optional member may be missing or null, but once present it must be
    // complete: "artwork":null passes, while "artwork":{} fails for lack of url. The same empty
    // object is judged by its place, since catalog needs its data and artists does not. The path
    // of trackNumber ends in "*", so that name is not written out. Unknown members are ignored at
    // every depth.
    const Row rows[] = {
        {"minimal page", R"({"data":[]})", std::nullopt},
        {"missing data", R"({"next":"/v1/me/library/songs?offset=100"})",
         Failure{Kind::keyNotFound, " decoding=keyNotFound path=data"}},
        {"null data", R"({"data":null})", Failure{Kind::valueNotFound, " decoding=valueNotFound path=data"}},
        {"data an object", R"({"data":{}})", Failure{Kind::typeMismatch, " decoding=typeMismatch path=data"}},
        {"not JSON", "<html>", Failure{Kind::dataCorrupted, " decoding=dataCorrupted path=-"}},
        {"top level a list", "[]", Failure{Kind::typeMismatch, " decoding=typeMismatch path=-"}},
        {"next null", R"({"data":[],"next":null})", std::nullopt},
        {"next a number", R"({"data":[],"next":100})", Failure{Kind::typeMismatch, " decoding=typeMismatch path=next"}},
        {"entry without attributes", songPage("", ""),
         Failure{Kind::keyNotFound, " decoding=keyNotFound path=data.[0].attributes"}},
        {"attributes without name", songPage("", R"("artistName":"A")"),
         Failure{Kind::keyNotFound, " decoding=keyNotFound path=data.[0].attributes.name"}},
        {"name null", songPage("", R"("name":null)"),
         Failure{Kind::valueNotFound, " decoding=valueNotFound path=data.[0].attributes.name"}},
        {"trackNumber as text", songPage("", R"("name":"S","trackNumber":"3")"),
         Failure{Kind::typeMismatch, " decoding=typeMismatch path=data.[0].attributes.*"}},
        {"durationInMillis null", songPage("", R"("name":"S","durationInMillis":null)"), std::nullopt},
        {"artwork empty object", songPage("", R"("name":"S","artwork":{})"),
         Failure{Kind::keyNotFound, " decoding=keyNotFound path=data.[0].attributes.artwork.url"}},
        {"artwork null", songPage("", R"("name":"S","artwork":null)"), std::nullopt},
        {"catalog empty object", songPage(R"("relationships":{"catalog":{}})"),
         Failure{Kind::keyNotFound, " decoding=keyNotFound path=data.[0].relationships.catalog.data"}},
        {"catalog with empty data", songPage(R"("relationships":{"catalog":{"data":[]}})"), std::nullopt},
        {"relationships empty", songPage(R"("relationships":{})"), std::nullopt},
        {"catalog entry without type", songPage(R"("relationships":{"catalog":{"data":[{"id":"1"}]}})"),
         Failure{Kind::keyNotFound, " decoding=keyNotFound path=data.[0].relationships.catalog.data.[0].type"}},
        {"artist relationship empty",
         songPage(R"("relationships":{"catalog":{"data":[{"id":"1","type":"songs","relationships":{"artists":{}}}]}})"),
         std::nullopt},
        {"artist entry with a text name list",
         songPage(R"("relationships":{"catalog":{"data":[{"id":"1","type":"songs","relationships":{"artists":{"data":[{"id":"9","type":"artists","attributes":{"name":["x"]}}]}}}]}})"),
         Failure{Kind::typeMismatch,
                 " decoding=typeMismatch path=data.[0].relationships.catalog.data.[0].relationships.artists.data.[0]."
                 "attributes.name"}},
        {"unknown members at every depth",
         R"({"meta":{"total":1},"data":[{"id":"i.1","type":"library-songs","href":"/x","attributes":{"name":"S","playParams":{"id":"i.1"}},"relationships":{"albums":{"data":[]}}}]})",
         std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(failureOf<LibrarySongPage>(row.text), row.failure) << row.name;
    }
}

TEST(LibrarySongPageTest, DecodesEveryMemberItReads) {
    // The text fills the optional members at each level, so the checks below can follow the nested
    // optionals without testing them first.
    const auto page = LibrarySongPage::decode(R"({
        "data": [{
            "id": "i.abc", "type": "library-songs",
            "attributes": {"name": "Song", "artistName": "Artist", "albumName": "Album",
                           "durationInMillis": 900, "trackNumber": 3, "discNumber": 1,
                           "artwork": {"url": "https://is1.mzstatic.com/a/{w}x{h}.jpg"}},
            "relationships": {"catalog": {"data": [{
                "id": "123", "type": "songs", "attributes": {"isrc": "USRC17607839"},
                "relationships": {"artists": {"next": "/more", "data": [
                    {"id": "9", "type": "artists", "attributes": {"name": "Nine", "artwork": {"url": "u"}}}]}}}]}}
        }],
        "next": "/v1/me/library/songs?offset=100"
    })");
    // Stops the test on a wrong size, because the next line takes the first entry without a bounds
    // check.
    ASSERT_EQ(page.data.size(), 1u);
    const auto& entry = page.data[0];
    // The duration is compared as a floating-point number although the page writes a whole one;
    // the track number stays an integer.
    EXPECT_EQ(entry.attributes.durationInMillis, 900.0);
    EXPECT_EQ(entry.attributes.trackNumber, 3);
    EXPECT_EQ(entry.attributes.artwork->url, "https://is1.mzstatic.com/a/{w}x{h}.jpg");
    // Dereferencing relies on the text above having both relationships and catalog. The at call
    // throws on an empty list and so fails the test instead of reading past its end.
    const auto& candidate = entry.relationships->catalog->data.at(0);
    EXPECT_EQ(candidate.attributes->isrc, "USRC17607839");
    const auto& artists = *candidate.relationships->artists;
    // The artist list has its own next link, which must not be confused with the page's link
    // checked at the end.
    EXPECT_EQ(artists.next, "/more");
    // The data of the artist relationship is itself optional, hence the arrow before at.
    EXPECT_EQ(artists.data->at(0).attributes->name, "Nine");
    EXPECT_EQ(page.next, "/v1/me/library/songs?offset=100");
}

// The library's total is a hint: an odd one is dropped, never a failed page.
TEST(LibrarySongPageTest, TheTotalIsReadWhereItIsACount) {
    // Zero is a real count and must stay distinct from none. Of the odd totals, -3 is negative,
    // "12" is text and 1.5 is not whole. Each gives none while the page still decodes, unlike a
    // wrong type in next, which fails the page.
    const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> cases{
        {R"({"meta":{"total":50000},"data":[]})", 50000},
        {R"({"meta":{"total":0},"data":[]})", 0},
        {R"({"data":[]})", std::nullopt},
        {R"({"meta":null,"data":[]})", std::nullopt},
        {R"({"meta":{"total":-3},"data":[]})", std::nullopt},
        {R"({"meta":{"total":"12"},"data":[]})", std::nullopt},
        {R"({"meta":{"total":1.5},"data":[]})", std::nullopt},
    };
    for (const auto& [text, total] : cases) {
        // The JSON text itself serves as the row's label in a failure message.
        EXPECT_EQ(LibrarySongPage::decode(text).total, total) << text;
    }
}

TEST(LibraryPlaylistTrackPageTest, DecodingTable) {
    struct Row {
        const char* name;
        std::string text;
        std::optional<Failure> failure;
    };
    // Track entries are looser than song entries: attributes may be missing, and so may the name
    // within them. What is present is still checked strictly, so a numeric isrc or an artwork
    // without url fails the whole page. A list with the wrong element type is reported at the
    // element, as in data.[0], and not at the list.
    const Row rows[] = {
        {"entry without attributes", trackPage(R"({"id":"i.1","type":"library-songs"})"), std::nullopt},
        {"attributes without name", trackPage(R"({"id":"i.1","type":"songs","attributes":{"isrc":"X"}})"),
         std::nullopt},
        {"entry without id", trackPage(R"({"type":"songs"})"),
         Failure{Kind::keyNotFound, " decoding=keyNotFound path=data.[0].id"}},
        {"isrc a number", trackPage(R"({"id":"1","type":"songs","attributes":{"isrc":1}})"),
         Failure{Kind::typeMismatch, " decoding=typeMismatch path=data.[0].attributes.isrc"}},
        {"artwork empty object", trackPage(R"({"id":"1","type":"songs","attributes":{"artwork":{}}})"),
         Failure{Kind::keyNotFound, " decoding=keyNotFound path=data.[0].attributes.artwork.url"}},
        {"catalog empty object", trackPage(R"({"id":"1","type":"songs","relationships":{"catalog":{}}})"),
         Failure{Kind::keyNotFound, " decoding=keyNotFound path=data.[0].relationships.catalog.data"}},
        {"catalog data a list of texts",
         trackPage(R"({"id":"1","type":"songs","relationships":{"catalog":{"data":["1"]}}})"),
         Failure{Kind::typeMismatch, " decoding=typeMismatch path=data.[0].relationships.catalog.data.[0]"}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(failureOf<LibraryPlaylistTrackPage>(row.text), row.failure) << row.name;
    }
    // Success alone would not show what became of the missing members. Both must come back as
    // none, so a caller can tell missing attributes from empty ones.
    const auto page = LibraryPlaylistTrackPage::decode(trackPage(R"({"id":"i.1","type":"library-songs"})"));
    EXPECT_FALSE(page.data.at(0).attributes.has_value());
    EXPECT_FALSE(page.next.has_value());
}

TEST(LibraryPlaylistPageTest, DecodingTable) {
    struct Row {
        const char* name;
        std::string text;
        std::optional<Failure> failure;
    };
    // The entry is left without its closing brace so that a row can append relationships before
    // closing it. The first row adds just "}]}", which ends the entry, the list and the page.
    const std::string entry = R"({"id":"p.1","type":"library-playlists","attributes":{"name":"Mix"})";
    // A playlist entry must have attributes, as a song entry must. The artwork inside a catalog
    // entry is held to the same rule, and its path shows every step down to url. A null catalog
    // counts as absent, whereas an incomplete one fails.
    const Row rows[] = {
        {"entry with name", R"({"data":[)" + entry + "}]}", std::nullopt},
        {"entry without attributes", R"({"data":[{"id":"p.1","type":"library-playlists"}]})",
         Failure{Kind::keyNotFound, " decoding=keyNotFound path=data.[0].attributes"}},
        {"catalog artwork without url",
         R"({"data":[)" + entry +
             R"(,"relationships":{"catalog":{"data":[{"id":"pl.1","type":"playlists","attributes":{"artwork":{}}}]}}}]})",
         Failure{Kind::keyNotFound,
                 " decoding=keyNotFound path=data.[0].relationships.catalog.data.[0].attributes.artwork.url"}},
        {"catalog null", R"({"data":[)" + entry + R"(,"relationships":{"catalog":null}}]})", std::nullopt},
    };
    for (const Row& row : rows) {
        // The row name is added to the message because the JSON texts are long and much alike.
        EXPECT_EQ(failureOf<LibraryPlaylistPage>(row.text), row.failure) << row.name;
    }
}

}  // namespace
}  // namespace library_page_formats_test
}  // namespace lorvane
