// The large values (snapshot, replica, journal) read from text element by element must end exactly
// as reading the whole tree does: the same value, or the same failure with the same kind, path and
// message, whichever comes first in the text or in field order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LorvaneCore/storage/UserCloudJournal.h"

namespace lorvane {
namespace streamed_decoding_test {
namespace {

// "value: <text written back>" or "error <kind> at <path>: <message>".
template <class T, class Decode>
std::string outcome(Decode decode) {
    // The try covers both decoding and writing the value back. A failure of another type than
    // DecodingError escapes and fails the test instead of becoming an outcome.
    try {
        return "value: " + json::encodeText(T(decode()));
    } catch (const json::DecodingError& error) {
        // The kind is written as the enumerator's number, which the tables below spell out: a
        // missing key gives 0, a null 1, a value of the wrong type 2, and invalid data 3.
        // Reordering the enumerators would break those rows.
        return "error " + std::to_string(static_cast<int>(error.errorCase())) + " at " + error.codingPathText() + ": " +
               error.debugDescription();
    }
}

// Hands the text straight to decodeText, the path under test.
template <class T>
std::string streamed(const std::string& text) {
    return outcome<T>([&] { return json::decodeText<T>(text); });
}

// The reference result: the full tree is parsed first and decoded afterwards. Parsing happens
// inside the lambda, so malformed text also ends as an outcome that can be compared.
template <class T>
std::string whole(const std::string& text) {
    return outcome<T>([&] { return json::decode<T>(json::parse(text)); });
}

const std::string track = R"({"id":{"rawValue":"1","kind":"song","origin":"library"},"title":"T\/1 \u00e9","artist":"A","album":"B","duration":180})";
// Only the title has the wrong type, so the failure path must end in title, after the index of the
// element.
const std::string badTrack = R"({"id":{"rawValue":"2","kind":"song","origin":"library"},"title":7,"artist":"A","album":"B"})";
const std::string session =
    R"({"id":"00000000-0000-4000-8000-000000000001","track":)" + track + R"(,"startedAt":4,"listenedSeconds":1.25})";
const std::string preference = R"({"track":)" + track + R"(,"affinity":"liked"})";

// The arguments are spliced in as raw JSON text, so a row can pass null, a number or a broken
// array. A non-empty rest must bring its own leading comma; it lands right after library, which
// lets a row repeat that key.
std::string snapshot(const std::string& preferences, const std::string& history, const std::string& library,
                     const std::string& rest = "") {
    return R"({"schemaVersion":1,"preferences":)" + preferences + R"(,"playlists":[],"pins":[],"history":)" + history +
           R"(,"library":)" + library + rest + "}";
}

TEST(StreamedDecoding, SnapshotsEndAsTheWholeTreeReadsThem) {
    struct Case {
        std::string text;
        std::string expected;  // the start of the outcome
    };
    const std::vector<Case> cases{
        {snapshot("[" + preference + "]", "[" + session + "," + session + "]", "[" + track + "," + track + "]"), "value: "},
        {snapshot("[]", "[]", "[" + track + "]", R"(,"libraryResources":null,"librarySyncedAt":726753600.5)"), "value: "},
        // The first failure in field order wins over one met earlier in the text.
        {R"({"library":[)" + track + "," + badTrack + R"(],"schemaVersion":1,"preferences":[{"affinity":"liked"}],"playlists":[],"pins":[],"history":[]})",
         "error 0 at preferences.Index 0.track"},
        {snapshot("[]", "[]", "[" + track + "," + badTrack + "," + badTrack + "]"), "error 2 at library.Index 1.title"},
        {snapshot("[]", "[]", R"("songs")"), "error 2 at library: Expected to decode Array but found a string instead."},
        {snapshot("[]", "[]", "null"), "error 1 at library"},
        {R"({"schemaVersion":1,"preferences":[],"playlists":[],"pins":[],"history":[]})", "error 0 at library"},
        {snapshot("[]", "[" + track + "]", "[]"), "error 2 at history.Index 0.id"},
        {snapshot("[]", "[]", "[[1],2]"), "error 2 at library.Index 0"},
        // A key met twice: the last value counts, streamed or not.
        {snapshot("[]", "[]", "[" + badTrack + "]", R"(,"library":[)" + track + "]"), "value: "},
        {snapshot("[]", "[]", "[" + track + "]", R"(,"library":[)" + badTrack + "]"), "error 2 at library.Index 0.title"},
        {snapshot("[]", "[]", "[" + track + "]", R"(,"library":5)"), "error 2 at library: Expected to decode Array"},
        {snapshot("[]", "[]", "5", R"(,"library":[)" + track + "]"), "value: "},
        // Text that is not JSON fails as such, whatever failed to decode before it.
        {snapshot("[]", "[]", "[" + badTrack + "]") + " x", "error 3 at : The given data was not valid JSON."},
        {snapshot("[]", "[]", "[" + badTrack + ",", ""), "error 3 at : The given data was not valid JSON."},
        {snapshot("[]", "[]", "[1e400]"), "error 3 at : The given data was not valid JSON."},
        {snapshot("[]", "[]", R"(["\ud800"])"), "error 3 at : The given data was not valid JSON."},
        {"[]", "error 2 at : Expected to decode Dictionary<String, Any> but found an array instead."},
        {"\xEF\xBB\xBF" + snapshot("[]", "[]", "[]"), "value: "},
        // Numbers: a whole double for an integer, an integer for a double, a fraction where an integer belongs.
        {std::string(R"({"schemaVersion":1.0,"preferences":[],"playlists":[],"pins":[],"history":[],"library":[)") +
             R"({"id":{"rawValue":"1","kind":"song","origin":"library"},"title":"","artist":"","album":"","duration":-0.0,"trackNumber":3.0}]})",
         "value: "},
        {snapshot("[]", "[]", R"([{"id":{"rawValue":"1","kind":"song","origin":"library"},"title":"","artist":"","album":"","trackNumber":3.5}])"),
         "error 3 at library.Index 0.trackNumber"},
    };
    for (const auto& [text, expected] : cases) {
        const std::string result = streamed<UserSnapshot>(text);
        // Compares the complete outcomes, including the message. The check after it pins the start
        // to the table, since both readers could otherwise be wrong in the same way.
        EXPECT_EQ(result, whole<UserSnapshot>(text)) << text;
        EXPECT_EQ(result.substr(0, expected.size()), expected) << text;
    }
}

// The counter is the largest unsigned 64-bit value, which neither a signed integer nor a double
// can hold exactly. The identity repeats the id of the session in the value.
const std::string record =
    R"({"identity":{"history":{"_0":"00000000-0000-4000-8000-000000000001"}},"revision":{"counter":18446744073709551615,)"
    R"("deviceID":"A0000000-0000-4000-8000-000000000000"},"position":0,"value":{"history":{"_0":)" + session + "}}}";
// Having no value key is what makes this record a deletion.
const std::string deletion =
    R"({"identity":{"pin":{"_0":{"rawValue":"9","kind":"album","origin":"catalog"}}},"revision":{"counter":2,)"
    R"("deviceID":"A0000000-0000-4000-8000-000000000000"},"position":3})";

std::string replica(const std::string& records) { return R"({"schemaVersion":2,"records":)" + records + "}"; }

// As in snapshot, rest needs a leading comma. It follows deviceID, so it can add accountID or give
// replica a second time.
std::string journal(const std::string& replicaText, const std::string& rest = "") {
    return R"({"replica":)" + replicaText + R"(,"deviceID":"A0000000-0000-4000-8000-000000000000")" + rest + "}";
}

TEST(StreamedDecoding, ReplicasAndJournalsEndAsTheWholeTreeReadsThem) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // The last row puts records ahead of the absent schemaVersion: the array reads well, and the
    // missing key must still be reported.
    const std::vector<Case> replicas{
        {replica("[" + record + "," + deletion + "]"), "value: "},
        {replica("[" + deletion + R"(,{"identity":{}}])"), "error 2 at records.Index 1.identity"},
        {replica("{}"), "error 2 at records: Expected to decode Array but found a dictionary instead."},
        {R"({"records":[)" + deletion + "]}", "error 0 at schemaVersion"},
    };
    for (const auto& [text, expected] : replicas) {
        const std::string result = streamed<UserCloudReplica>(text);
        EXPECT_EQ(result, whole<UserCloudReplica>(text)) << text;
        EXPECT_EQ(result.substr(0, expected.size()), expected) << text;
    }
    // Here the streamed array sits one level deeper, so paths gain the replica prefix. A repeated
    // replica replaces the earlier one whole: a bad record followed by an empty replica gives a
    // value, while a good replica followed by null gives error 1.
    const std::vector<Case> journals{
        {journal(replica("[" + record + "," + deletion + "]"), R"(,"accountID":"_a\/b")"), "value: "},
        // Padding between records, as the stored journal keeps it.
        {journal(R"({"schemaVersion":2,"records":[)" + record + "   ,\n  " + deletion + "      ]}"), "value: "},
        {journal(replica("[" + deletion + R"(,{"identity":{}}])")), "error 2 at replica.records.Index 1.identity"},
        {journal(replica("[" + deletion + "]"), R"(,"replica":{"schemaVersion":2,"records":[5]})"),
         "error 2 at replica.records.Index 0"},
        {journal(replica(R"([{"identity":{}}])"), R"(,"replica":{"schemaVersion":2,"records":[]})"), "value: "},
        {journal(replica("[" + deletion + "]"), R"(,"replica":null)"), "error 1 at replica"},
        {R"({"deviceID":"A0000000-0000-4000-8000-000000000000"})", "error 0 at replica"},
        {journal("[]"), "error 2 at replica: Expected to decode Dictionary<String, Any> but found an array instead."},
    };
    for (const auto& [text, expected] : journals) {
        const std::string result = streamed<UserCloudJournal>(text);
        EXPECT_EQ(result, whole<UserCloudJournal>(text)) << text;
        EXPECT_EQ(result.substr(0, expected.size()), expected) << text;
    }
}

}  // namespace
}  // namespace streamed_decoding_test
}  // namespace lorvane
