// Reading stored rows (tracks, listening sessions, preferences) straight from their text against
// reading their trees: the same value or the same error for every row, and the stored forms
// really are read without the tree.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "LorvaneCore/foundation/JsonCursor.h"
#include "LorvaneCore/model/ListeningSession.h"
#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/model/TrackPreference.h"

namespace lorvane {
namespace row_text_decoding_test {
namespace {

// Reads the same JSON text in two ways, through a parsed tree and through decodeText, and requires
// the same value or the same error from both. Each result is held as an Outcome, so that an
// expected failure can be compared like a value. A third reading uses the cursor alone and shows
// whether a row was handled without the tree, which each table row states in advance. The tables
// cover tracks, sessions, preferences and resources, and a last test compares how single numbers
// are typed.
template <class T>
using Outcome = std::variant<T, json::DecodingError>;

// The reference reading: its result is what the other readings are measured against.
template <class T>
Outcome<T> treeOutcome(const std::string& text) {
    try {
        // Parsing and decoding share one try block, so an error from either step becomes the
        // outcome. An exception of another type is not caught and fails the test.
        return json::Coding<T>::decode(json::parse(text));
    } catch (const json::DecodingError& error) {
        return error;
    }
}

// Reads through the public entry point, which must give the tree's result whether or not the
// cursor can handle the row alone.
template <class T>
Outcome<T> textOutcome(const std::string& text) {
    try {
        return json::decodeText<T>(text);
    } catch (const json::DecodingError& error) {
        return error;
    }
}

// The value the cursor reads on its own, with no tree behind it.
template <class T>
std::optional<T> directRead(const std::string& text) {
    try {
        json::JsonCursor cursor(text);
        auto value = json::read<T>(cursor);
        // An empty value means the cursor left the row to the tree. The end check matters too: in
        // a row such as a complete object followed by {}, the first value reads well but the text
        // as a whole is invalid.
        if (value && cursor.atEnd()) return value;
    } catch (const json::DecodingError&) {
    }
    // Reached when the cursor gives no value, when text remains after it and when a decoding error
    // was thrown. All three count as not read directly; the comparison of outcomes tells valid
    // rows from failing ones.
    return std::nullopt;
}

struct Row {
    const char* name;
    // Owns its text, because most rows are joined from shared pieces while the table is built.
    std::string text;
    // Whether the stored form is read without the tree.
    bool direct;
};

// Compares the two outcomes of each row first, then checks what the cursor did alone. The type
// must be named at the call, since the rows hold only text.
template <class T>
void expectEveryRowReadsAsItsTreeReads(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome<T> expected = treeOutcome<T>(row.text);
        const Outcome<T> actual = textOutcome<T>(row.text);
        // Index 0 is a value and index 1 an error. The assertion stops here on a mismatch, as
        // std::get would otherwise throw on the alternative that is not held.
        ASSERT_EQ(expected.index(), actual.index());
        if (const auto* value = std::get_if<T>(&expected)) {
            EXPECT_TRUE(*value == std::get<T>(actual));
        } else {
            const auto& want = std::get<json::DecodingError>(expected);
            const auto& got = std::get<json::DecodingError>(actual);
            // Kind, path and both descriptions must agree, so a caller cannot tell from an error
            // which way the text was read.
            EXPECT_EQ(want.errorCase(), got.errorCase());
            EXPECT_EQ(want.codingPath(), got.codingPath());
            EXPECT_EQ(want.debugDescription(), got.debugDescription());
            EXPECT_EQ(want.description(), got.description());
        }
        const auto direct = directRead<T>(row.text);
        // Checked in both directions: a stored form that starts to need the tree fails, and so
        // does a form that is suddenly read without it.
        EXPECT_EQ(direct.has_value(), row.direct);
        // Whatever the cursor reads on its own must be the tree's value.
        if (direct) {
            // Catches text that the cursor accepts although the tree refuses it, whatever the
            // row's flag says.
            ASSERT_TRUE(std::holds_alternative<T>(expected));
            EXPECT_TRUE(*direct == std::get<T>(expected));
        }
    }
}

// The pieces carry no outer braces and no commas at their ends, so the rows can join them in any
// order. Strings at namespace scope in one file are initialized from top to bottom, so this and
// the next piece must stay above the texts built from them.
const std::string id = R"("id":{"rawValue":"i.J4d5","kind":"song","origin":"library"})";
const std::string names = R"("title":"Song","artist":"Band","album":"Record")";
const std::string minimal = "{" + id + "," + names + "}";
// Holds all the optional members a track row uses here, one credit with only its required members
// and one with more. The second credit writes its slashes as \/, an escape the cursor handles
// itself.
const std::string full =
    "{" + id + "," + names +
    R"(,"duration":150.493,"artworkURL":"https://example.com/a/100x100bb.jpg","isrc":"USRC17600000",)"
    R"("catalogID":{"rawValue":"1440857781","kind":"song","origin":"catalog"},"trackNumber":3,"discNumber":1,)"
    R"("creditedArtists":[{"id":{"rawValue":"657515","kind":"artist","origin":"catalog"},"title":"Band","subtitle":""},)"
    R"({"id":{"rawValue":"r.7","kind":"artist","origin":"library"},"title":"Other","subtitle":"x",)"
    R"("artworkURL":"https:\/\/example.com\/b.jpg","artistSource":"songCredits","releaseDate":-63114076800}],)"
    R"("libraryArtistCreditsCheckedAt":818943400.0919645})";

// Adds members after the required ones. A title passed here therefore comes second in the object
// and is the one that counts.
std::string withTail(const std::string& members) { return "{" + id + "," + names + "," + members + "}"; }

TEST(RowTextDecoding, TrackRowsReadAsTheirTreesRead) {
    expectEveryRowReadsAsItsTreeReads<Track>({
        // Forms our writer produces, and the plain variations of them.
        {"minimal", minimal, true},
        {"every field, credits with every member", full, true},
        {"keys in another order", "{" + std::string(R"("album":"Record","title":"Song",)") + id + R"(,"artist":"Band"})", true},
        {"white space everywhere", " \n{ " + id + " ,\t" + names + R"( , "duration" : 1 }  )", true},
        {"null optionals are absent", withTail(R"("duration":null,"isrc":null,"creditedArtists":null,"trackNumber":null)"), true},
        {"an empty credits list is kept", withTail(R"("creditedArtists":[])"), true},
        {"numbers of zero or less are kept as stored", withTail(R"("trackNumber":0,"discNumber":-2)"), true},
        {"a whole number written with a fraction", withTail(R"("trackNumber":3.0,"duration":2e2)"), true},
        {"negative zero", withTail(R"("duration":-0,"discNumber":-0.0)"), true},
        {"a \\u escape among other escapes and UTF-8", R"({"id":{"rawValue":"i.\"\\\/","kind":"song","origin":"library"},"title":"Caf\u00e9","artist":"Ba\tnd\n","album":"Bj)"
                                       "\xC3\xB6rk \xE2\x80\x94 \xF0\x9F\x8E\xB5\"}", false},
        {"raw UTF-8 of every length", withTail("\"isrc\":\"\xC3\xB6\xE2\x80\x94\xED\x9F\xBF\xEE\x80\x80\xF0\x9F\x8E\xB5\xF4\x8F\xBF\xBF\""), true},
        {"escapes other than \\u", withTail(R"("isrc":"a\"b\\c\/d\b\f\n\r\t")"), true},
        // Forms the tree reads and the cursor leaves to it.
        {"a \\u escape", withTail(R"("isrc":"\u0041")"), false},
        {"a surrogate pair", withTail(R"("isrc":"\ud83c\udfb5")"), false},
        {"an unknown key", withTail(R"("extra":{"a":[1,2,{"b":null}]})"), false},
        {"a repeated key (the last counts)", withTail(R"("title":"Again")"), false},
        {"a byte order mark", "\xEF\xBB\xBF" + minimal, false},
        {"a number past 64 bits", withTail(R"("duration":18446744073709551616)"), false},
        {"a number too small for a double", withTail(R"("duration":1e-400)"), false},
        // Failures, each with its own kind and path.
        {"missing id", "{" + names + "}", false},
        {"null id", R"({"id":null,)" + names + "}", false},
        {"missing title and album", "{" + id + R"(,"artist":"Band"})", false},
        {"title of the wrong type", "{" + id + R"(,"title":7,"artist":"Band","album":"Record"})", false},
        {"unknown kind", R"({"id":{"rawValue":"1","kind":"song!","origin":"library"},)" + names + "}", false},
        {"id of the wrong type", R"({"id":"i.1",)" + names + "}", false},
        {"id missing its origin", R"({"id":{"rawValue":"1","kind":"song"},)" + names + "}", false},
        {"not a URL", withTail(R"("artworkURL":"not a url")"), false},
        {"a fractional track number", withTail(R"("trackNumber":1.5)"), false},
        {"a track number past Int", withTail(R"("trackNumber":9223372036854775808)"), false},
        {"a duration of the wrong type", withTail(R"("duration":"150")"), false},
        {"a bad credit after good ones", withTail(R"("creditedArtists":[{"id":{"rawValue":"1","kind":"artist","origin":"catalog"},"title":"A","subtitle":""},{"title":"B","subtitle":""}])"), false},
        {"credits not a list", withTail(R"("creditedArtists":{})"), false},
        {"a credit's unknown source", withTail(R"("creditedArtists":[{"id":{"rawValue":"1","kind":"artist","origin":"catalog"},"title":"A","subtitle":"","artistSource":"x"}])"), false},
        {"a date of the wrong type", withTail(R"("libraryArtistCreditsCheckedAt":true)"), false},
        {"a decoding error before a syntax error", "{" + names + ",}", false},
        // Syntax errors: they win over every decoding error.
        {"empty text", "", false},
        {"truncated", minimal.substr(0, minimal.size() - 1), false},
        {"a trailing comma", withTail(R"("isrc":"x",)"), false},
        {"text after the value", minimal + " {}", false},
        {"a leading comma", "{," + id + "," + names + "}", false},
        {"a missing colon", "{" + id + R"(,"title" "Song","artist":"Band","album":"Record"})", false},
        {"a leading zero", withTail(R"("trackNumber":01)"), false},
        {"a bare fraction", withTail(R"("duration":.5)"), false},
        {"an exponent without digits", withTail(R"("duration":1e)"), false},
        {"a number too large for a double", withTail(R"("duration":1e400)"), false},
        {"an unknown escape", withTail(R"("isrc":"\x")"), false},
        {"a lone surrogate", withTail(R"("isrc":"\ud800")"), false},
        {"a raw control character", withTail("\"isrc\":\"a\x01\""), false},
        {"a stray continuation byte", withTail("\"isrc\":\"\x80\""), false},
        {"an overlong encoding", withTail("\"isrc\":\"\xC0\xAF\""), false},
        {"an encoded surrogate", withTail("\"isrc\":\"\xED\xA0\x80\""), false},
        {"past U+10FFFF", withTail("\"isrc\":\"\xF4\x90\x80\x80\""), false},
        {"a cut sequence", withTail("\"isrc\":\"\xE2\x80\""), false},
        {"a bare word", withTail(R"("isrc":nul)"), false},
        {"a list", "[" + minimal + "]", false},
    });
}

TEST(RowTextDecoding, SessionPreferenceAndResourceRowsReadAsTheirTreesRead) {
    // Nests the fullest track inside a session, so a direct read of this row must also read the
    // inner track and its credits without the tree.
    const std::string session = R"({"id":"00000000-0000-4000-8000-000000100000","track":)" + full +
                                R"(,"startedAt":726753600.5,"endedAt":726753800.5,"listenedSeconds":187.25})";
    // In the last row, cutting two characters removes the closing brace and the final digit. What
    // remains ends in 187.2, a valid number inside an object that never closes, so the failure is
    // one of syntax. The bad track row fails inside the nested object, and the error path must
    // match there as well.
    expectEveryRowReadsAsItsTreeReads<ListeningSession>({
        {"a stored session", session, true},
        {"an open session", R"({"id":"00000000-0000-4000-8000-000000100000","track":)" + minimal +
                                R"(,"startedAt":1,"endedAt":null,"listenedSeconds":0})", true},
        {"a bad id", R"({"id":"nope","track":)" + minimal + R"(,"startedAt":1,"listenedSeconds":0})", false},
        {"a bad track", R"({"id":"00000000-0000-4000-8000-000000100000","track":{"id":null},"startedAt":1,"listenedSeconds":0})", false},
        {"missing seconds", R"({"id":"00000000-0000-4000-8000-000000100000","track":)" + minimal + R"(,"startedAt":1})", false},
        {"cut short", session.substr(0, session.size() - 2), false},
    });
    // Only the track and the affinity are needed; the plain dislike has none of the dates. The
    // remaining rows fail in the affinity, inside the track and in an optional date, which may be
    // absent but not of the wrong type.
    expectEveryRowReadsAsItsTreeReads<TrackPreference>({
        {"a resting like", R"({"track":)" + full + R"(,"affinity":"liked","affinityUpdatedAt":726753600.75,"restedAt":726753600,"restingUntil":734529600})", true},
        {"a plain dislike", R"({"track":)" + minimal + R"(,"affinity":"disliked"})", true},
        {"an unknown affinity", R"({"track":)" + minimal + R"(,"affinity":"loved"})", false},
        {"a track missing its album", R"({"track":{)" + id + R"(,"title":"Song","artist":"Band"},"affinity":"liked"})", false},
        {"a date of the wrong type", R"({"track":)" + minimal + R"(,"affinity":"liked","restedAt":"soon"})", false},
    });
    // Left without its closing brace, so each row below can add its own members and then close the
    // object.
    const std::string album = R"({"id":{"rawValue":"l.1","kind":"album","origin":"library"},"title":"Record","subtitle":"Band")";
    expectEveryRowReadsAsItsTreeReads<MusicResource>({
        {"a library album", album + R"(,"artworkURL":"https://example.com/c.jpg","releaseDate":-63114076800})", true},
        {"a library playlist", album + R"(,"playlistSource":"appleMusicAPI","artworkURL":null})", true},
        {"a missing subtitle", R"({"id":{"rawValue":"l.1","kind":"album","origin":"library"},"title":"Record"})", false},
        {"an unknown playlist source", album + R"(,"playlistSource":"files"})", false},
        {"a release date of the wrong type", album + R"(,"releaseDate":"1999"})", false},
    });
}

// The list takes in the largest unsigned and the smallest signed 64-bit integer, both forms of
// negative zero, and numbers that are floating only because of a fraction or an exponent, such as
// 1E3.
TEST(RowTextDecoding, NumbersKeepTheTreeParsersTypes) {
    // The whole-number rules tell unsigned, signed and floating numbers apart.
    for (const char* text : {"0", "-0", "7", "-7", "18446744073709551615", "-9223372036854775808", "1.5", "-0.0",
                             "1E3", "2.5e-3", "150.493", "818943400.0919645"}) {
        SCOPED_TRACE(text);
        json::JsonCursor cursor(text);
        json::Json number;
        ASSERT_TRUE(cursor.number(number));
        // The whole text must be used up: reading 1.5 as 1 and stopping at the point would
        // otherwise go unnoticed until the comparison.
        EXPECT_TRUE(cursor.atEnd());
        const json::Json tree = json::parse(text);
        // The type is checked apart from the value, so a 7 stored as signed where the tree has it
        // unsigned fails even if the two compare as equal.
        EXPECT_EQ(number.type(), tree.type());
        EXPECT_EQ(number, tree);
    }
}

}  // namespace
}  // namespace row_text_decoding_test
}  // namespace lorvane
