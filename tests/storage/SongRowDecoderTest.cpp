// The song rows' fast decoder against the ordinary text decoding: the same value or the same
// error for every row, whether it is written as the store writes it, damaged or written otherwise.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>

#include "Lorvane/storage/SongRowDecoder.h"

namespace lorvane {
namespace {

// A song as the store writes it, with the parts each case replaces.
std::string row(std::string title = R"("Song")", std::string rest = "") {
    // The title is raw JSON, quotes included, so a case can pass null, 17 or broken text. The rest
    // goes in just before the closing brace and brings its own leading comma: a rest of "," alone
    // makes the trailing comma case.
    return R"({"id":{"rawValue":"i.1","kind":"song","origin":"library"},"title":)" + title +
           R"(,"artist":"Artist","album":"Album")" + rest + "}";
}

// Starts with a comma so that it can be joined to other fields in the rest of a row.
const std::string credits =
    R"(,"creditedArtists":[{"id":{"rawValue":"158","kind":"artist","origin":"catalog"},"title":"A","subtitle":"",)"
    R"("artworkURL":"https://example.com/a/{w}x{h}bb.jpg"}])";

using Outcome = std::variant<Track, std::pair<json::DecodingError::Case, std::string>>;

// Makes a decoded track and a decoding error comparable as one value. An exception of another type
// is not caught and fails the test.
Outcome outcome(const std::function<Track()>& decode) {
    try {
        return decode();
    } catch (const json::DecodingError& error) {
        // The coding path is compared along with the error's case, so the fast decoder must fail
        // at the same field as the ordinary one, not merely fail.
        return std::pair{error.errorCase(), error.codingPathText()};
    }
}

struct Case {
    const char* name;
    std::string text;
};

TEST(SongRowDecoderTest, DecodesEveryRowAsTheOrdinaryDecodingDoes) {
    // No case names an expected result, since the ordinary decoding supplies it. Raw literals keep
    // their backslashes as JSON escapes, while plain ones put real bytes in the row: \xc3\x28 is a
    // lead byte without its continuation, and \xc0\xaf spells a slash in two bytes. Of the large
    // track numbers, 9223372036854775808 is one past the signed 64-bit range and
    // 18446744073709551616 one past the unsigned.
    const Case cases[] = {
        {"plain", row()},
        {"every field",
         row(R"("Song")", R"(,"duration":183.493,"artworkURL":"https://example.com/c/{w}x{h}bb.jpg","isrc":"USRC1",)"
                          R"("catalogID":{"rawValue":"1440","kind":"song","origin":"catalog"},"trackNumber":3,)"
                          R"("discNumber":1)" + credits + R"(,"libraryArtistCreditsCheckedAt":726753600.125)")},
        {"keys in another order", R"({"title":"T","album":"B","artist":"A","id":{"origin":"library","kind":"song","rawValue":"i.2"}})"},
        {"white space", " {\n\t\"id\" : {\"rawValue\":\"i.1\",\"kind\":\"songs\",\"origin\":\"library\"} ,\"title\":\"T\",\"artist\":\"A\",\"album\":\"B\" } \n"},
        {"escapes", row(R"("A \"quoted\" \\ back\/slash\n\t\r\b\f")")},
        {"unicode as text", row("\"Sigur R\xc3\xb3s \xe2\x80\x94 \xf0\x9f\x8e\xb5\"")},
        {"unicode escapes", row(R"("Caf\u00e9 \ud83c\udfb5")")},
        {"a lone surrogate", row(R"("\udc00")")},
        {"an escaped backslash before u", row(R"("back\\up")")},
        {"a control character", row("\"tab\there\"")},
        {"bad UTF-8", row("\"\xc3\x28\"")},
        {"an overlong form", row("\"\xc0\xaf\"")},
        {"a missing title", R"({"id":{"rawValue":"i.1","kind":"song","origin":"library"},"artist":"A","album":"B"})"},
        {"a null title", row("null")},
        {"a title of another type", row("17")},
        {"a missing id part", R"({"id":{"rawValue":"i.1","kind":"song"},"title":"T","artist":"A","album":"B"})"},
        {"an unknown kind", R"({"id":{"rawValue":"i.1","kind":"tapes","origin":"library"},"title":"T","artist":"A","album":"B"})"},
        {"null optionals",
         row(R"("Song")", R"(,"duration":null,"artworkURL":null,"isrc":null,"catalogID":null,"trackNumber":null,)"
                          R"("discNumber":null,"creditedArtists":null,"libraryArtistCreditsCheckedAt":null)")},
        {"no credits", row(R"("Song")", R"(,"creditedArtists":[])")},
        {"credits of another type", row(R"("Song")", R"(,"creditedArtists":{})")},
        {"a credit without a subtitle",
         row(R"("Song")", R"(,"creditedArtists":[{"id":{"rawValue":"1","kind":"artist","origin":"catalog"},"title":"A"}])")},
        {"a credit with a source",
         row(R"("Song")", R"(,"creditedArtists":[{"id":{"rawValue":"1","kind":"artist","origin":"catalog"},"title":"A",)"
                          R"("subtitle":"","artistSource":{"kind":"catalog"}}])")},
        {"a credit with a release date",
         row(R"("Song")", R"(,"creditedArtists":[{"id":{"rawValue":"1","kind":"artist","origin":"catalog"},"title":"A",)"
                          R"("subtitle":"","releaseDate":-63114076800}])")},
        {"an address that is no URL", row(R"("Song")", R"(,"artworkURL":"not a url")")},
        {"a repeated key", row(R"("Song")", R"(,"title":"Again")")},
        {"an unknown key", row(R"("Song")", R"(,"rating":5)")},
        {"a whole duration", row(R"("Song")", R"(,"duration":180)")},
        {"a negative zero duration", row(R"("Song")", R"(,"duration":-0)")},
        {"a negative zero fraction", row(R"("Song")", R"(,"duration":-0.0)")},
        {"an exponent", row(R"("Song")", R"(,"duration":1.5e2)")},
        {"a duration past any double", row(R"("Song")", R"(,"duration":1e400)")},
        {"a duration as text", row(R"("Song")", R"(,"duration":"180")")},
        {"a track number with a fraction", row(R"("Song")", R"(,"trackNumber":3.0)")},
        {"a track number of a half", row(R"("Song")", R"(,"trackNumber":3.5)")},
        {"a track number of zero", row(R"("Song")", R"(,"trackNumber":0,"discNumber":-2)")},
        {"a track number past 64 bits", row(R"("Song")", R"(,"trackNumber":18446744073709551616)")},
        {"a track number past the signed range", row(R"("Song")", R"(,"trackNumber":9223372036854775808)")},
        {"a leading zero", row(R"("Song")", R"(,"trackNumber":03)")},
        {"a boolean", row(R"("Song")", R"(,"isrc":true)")},
        {"text after the row", row() + " x"},
        {"two rows", row() + row()},
        {"a cut row", row().substr(0, 40)},
        {"a trailing comma", row(R"("Song")", ",")},
        {"an array", "[" + row() + "]"},
        {"nothing", ""},
    };
    for (const Case& entry : cases) {
        // The neighbouring row catches a decoder that runs past its own end. The cut row stops
        // after the first letter of the origin key, and the next bytes open another object, so an
        // overrun would take the following row's text for the rest of the key.
        SCOPED_TRACE(entry.name);
        // As the streamed read lays out rows: the next row's bytes, then the padding.
        const std::string batch = entry.text + row() + std::string(SongRowDecoder::padding, ' ');
        SongRowDecoder decoder;
        // The view covers this row alone, while the second argument counts all bytes readable from
        // the row's start, here the whole batch.
        const Outcome fast = outcome([&] { return decoder.decode(std::string_view(batch).substr(0, entry.text.size()), batch.size()); });
        const Outcome ordinary = outcome([&] { return json::decodeText<Track>(entry.text); });
        EXPECT_EQ(fast, ordinary);
        // One decoder reads row after row: a failed row leaves nothing behind for the next.
        EXPECT_EQ(outcome([&] { return decoder.decode(std::string_view(batch).substr(entry.text.size(), row().size()), batch.size() - entry.text.size()); }),
                  outcome([&] { return json::decodeText<Track>(row()); }));
    }
}

// The result has to match with no spare bytes as well, so a caller need not pad a single row to
// get the right track.
TEST(SongRowDecoderTest, ARowWithoutRoomToReadAheadIsDecodedTheOrdinaryWay) {
    const std::string text = row(R"("Song")", R"(,"trackNumber":4)");
    SongRowDecoder decoder;
    // The readable size equals the row's own length, which leaves nothing after it where the
    // batches above leave at least SongRowDecoder::padding bytes.
    EXPECT_EQ(outcome([&] { return decoder.decode(text, text.size()); }),
              outcome([&] { return json::decodeText<Track>(text); }));
}

}  // namespace
}  // namespace lorvane
