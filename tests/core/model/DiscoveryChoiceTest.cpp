// Discovery choices: the stored JSON form, identities, validity of choices and lists, and the
// one way of adding a choice to the list.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "LorvaneCore/model/DiscoveryChoice.h"

namespace lorvane {
namespace discovery_choice_test {
namespace {

using json::DecodingError;
using Kind = DecodingError::Case;
using Choice = DiscoveryChoice;
using Choices = std::vector<DiscoveryChoice>;

constexpr double infinity = std::numeric_limits<double>::infinity();

// The defaults give a catalog artist, the only combination that isValidArtistID accepts; tests
// override them to build IDs that must be refused.
ResourceID artistID(std::string raw, ResourceOrigin origin = ResourceOrigin::catalog,
                    ResourceKind kind = ResourceKind::artist) {
    return ResourceID{std::move(raw), kind, origin};
}

// Keeps order and duplicates, so comparing two results also compares how the lists are sorted.
std::vector<std::string> identities(const Choices& choices) {
    std::vector<std::string> result;
    for (const auto& choice : choices) result.push_back(choice.identity());
    return result;
}

TEST(DiscoveryChoice, WritesAndReadsItsStoredForm) {
    struct Row {
        Choice choice;
        const char* text;
    };
    // The case name is the single key inside "value". Unlabelled members are written as _0 and _1,
    // while direction labels its last two "more" and "at". Dates are plain numbers and may be
    // negative or fractional.
    const Row rows[] = {
        {Choice::learning(true), R"({"value":{"learning":{"_0":true}}})"},
        {Choice::learning(false), R"({"value":{"learning":{"_0":false}}})"},
        {Choice::reset(Date(726753600.25)), R"({"value":{"reset":{"_0":726753600.25}}})"},
        {Choice::artist(artistID("1440"), false),
         R"({"value":{"artist":{"_0":{"rawValue":"1440","kind":"artist","origin":"catalog"},"_1":false}}})"},
        {Choice::direction(artistID("77"), true, Date(-3)),
         R"({"value":{"direction":{"_0":{"rawValue":"77","kind":"artist","origin":"catalog"},"more":true,"at":-3}}})"},
        // Invalid choices still code; the store judges validity.
        {Choice::artist(artistID("l.1", ResourceOrigin::library, ResourceKind::song), true),
         R"({"value":{"artist":{"_0":{"rawValue":"l.1","kind":"song","origin":"library"},"_1":true}}})"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(json::encodeText(row.choice), row.text);
        EXPECT_EQ(json::decodeText<Choice>(row.text), row.choice) << row.text;
    }
}

TEST(DiscoveryChoice, ReadingIgnoresKeysThatNameNoCase) {
    struct Row {
        const char* text;
        Choice expected;
    };
    // Keys that name no case are skipped without looking at their content: "Reset" with a capital
    // holds a bare 3, which would fail if it were read as a reset. Extra keys beside "value" or
    // inside a case are ignored too, and members may come in any order.
    const Row rows[] = {
        {R"({"value":{"learning":{"_0":false},"other":{"_0":true}}})", Choice::learning(false)},
        {R"({"id":"learning","value":{"learning":{"_0":true,"_1":"x"}}})", Choice::learning(true)},
        {R"({"value":{"Reset":3,"reset":{"_0":5.5}}})", Choice::reset(Date(5.5))},
        {R"({"value":{"direction":{"at":1,"more":false,"_0":{"origin":"catalog","kind":"artist","rawValue":"9"}}}})",
         Choice::direction(artistID("9"), false, Date(1))},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(json::decodeText<Choice>(row.text), row.expected) << row.text;
    }
}

TEST(DiscoveryChoice, ReadingFailures) {
    struct Row {
        const char* text;
        Kind kind;
        const char* path;
        // Set only for the rows about the number of case keys; null leaves the wording of the
        // error unchecked.
        const char* message = nullptr;
    };
    const char* const wrongCount = "Invalid number of keys found, expected one.";
    // Only recognised case names are counted, so "Learning" fails like an empty object, with the
    // path stopping at "value". Once a single case is found, the path leads down to the failing
    // member, for example value.artist._0.kind. An unknown kind such as "band" is a string of the
    // right type with a bad value, hence dataCorrupted. In the last row _1 does not stand in for
    // the label "more".
    const Row rows[] = {
        {R"({"value":{"learning":{"_0":true},"reset":{"_0":1}}})", Kind::typeMismatch, "value", wrongCount},
        {R"({"value":{}})", Kind::typeMismatch, "value", wrongCount},
        {R"({"value":{"Learning":{"_0":true}}})", Kind::typeMismatch, "value", wrongCount},
        {R"({})", Kind::keyNotFound, "value"},
        {R"({"value":null})", Kind::valueNotFound, "value"},
        {R"({"value":"learning"})", Kind::typeMismatch, "value"},
        {R"({"value":{"learning":true}})", Kind::typeMismatch, "value.learning"},
        {R"({"value":{"learning":{}}})", Kind::keyNotFound, "value.learning._0"},
        {R"({"value":{"learning":{"_0":1}}})", Kind::typeMismatch, "value.learning._0"},
        {R"({"value":{"reset":{"_0":"2024-01-01"}}})", Kind::typeMismatch, "value.reset._0"},
        {R"({"value":{"artist":{"_0":{"rawValue":"1","kind":"artist","origin":"catalog"}}}})", Kind::keyNotFound,
         "value.artist._1"},
        {R"({"value":{"artist":{"_0":{"rawValue":"1","kind":"band","origin":"catalog"},"_1":true}}})",
         Kind::dataCorrupted, "value.artist._0.kind"},
        {R"({"value":{"artist":{"_0":"1","_1":true}}})", Kind::typeMismatch, "value.artist._0"},
        {R"({"value":{"direction":{"_0":{"rawValue":"1","kind":"artist","origin":"catalog"},"more":true}}})",
         Kind::keyNotFound, "value.direction.at"},
        {R"({"value":{"direction":{"_0":{"rawValue":"1","kind":"artist","origin":"catalog"},"more":"yes","at":1}}})",
         Kind::typeMismatch, "value.direction.more"},
        {R"({"value":{"direction":{"_0":{"rawValue":"1","kind":"artist","origin":"catalog"},"_1":true,"at":1}}})",
         Kind::keyNotFound, "value.direction.more"},
    };
    for (const auto& row : rows) {
        try {
            json::decodeText<Choice>(row.text);
            ADD_FAILURE() << "decoded: " << row.text;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.errorCase(), row.kind) << row.text;
            EXPECT_EQ(error.codingPathText(), row.path) << row.text;
            if (row.message) {
                EXPECT_EQ(error.debugDescription(), row.message) << row.text;
            }
        }
    }
}

TEST(DiscoveryChoice, ANonFiniteDateIsNotWritten) {
    // JSON has no number for infinity or NaN, so encoding has to throw; the next line checks the
    // same for the date inside a direction.
    EXPECT_THROW(json::encodeText(Choice::reset(Date(infinity))), json::EncodingError);
    EXPECT_THROW(json::encodeText(Choice::direction(artistID("1"), true, Date(std::nan("")))), json::EncodingError);
}

TEST(DiscoveryChoice, AFailingChoiceFailsTheListHoldingIt) {
    // The first entry is fine and the second names no case. The bad entry is not skipped: the
    // whole list is refused.
    EXPECT_THROW(json::decodeText<Choices>(R"([{"value":{"learning":{"_0":true}}},{"value":{}}])"), DecodingError);
}

TEST(DiscoveryChoice, Identities) {
    struct Row {
        Choice choice;
        const char* identity;
    };
    // The identity is the case name, plus the raw ID for artist and direction. The flag, the date
    // and the origin are left out, so the catalog and library artists numbered 123 share
    // "artist:123". An empty ID still gives a usable prefix.
    const Row rows[] = {
        {Choice::learning(false), "learning"},
        {Choice::reset(Date(1)), "reset"},
        {Choice::artist(artistID("123"), true), "artist:123"},
        {Choice::artist(artistID("123", ResourceOrigin::library), true), "artist:123"},
        {Choice::direction(artistID("123"), false, Date(1)), "direction:123"},
        {Choice::direction(artistID(""), false, Date(1)), "direction:"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.choice.identity(), row.identity);
        EXPECT_EQ(row.choice.id(), row.identity);
    }
    // IDs compare as text, not as numbers: "10" precedes "9" because the character 1 sorts before
    // 9.
    EXPECT_TRUE(Choice::artist(artistID("10"), true).value.keyPrecedes(Choice::artist(artistID("9"), true).value));
    // Two choices with the same identity do not precede each other, even when their flags differ.
    // A sort needs this strictness from its comparison.
    EXPECT_FALSE(Choice::learning(true).value.keyPrecedes(Choice::learning(false).value));
}

TEST(DiscoveryChoice, ArtistIdentifierRule) {
    struct Row {
        ResourceID id;
        bool valid;
    };
    // A valid ID is 1 to 128 ASCII digits, of kind artist and from the catalog. The rows with 128
    // and 129 digits mark the upper limit; a space, sign or letter anywhere rejects the ID, and
    // the last three rows have good digits but the wrong origin or kind.
    const Row rows[] = {
        {artistID("1440857781"), true},
        {artistID(std::string(128, '7')), true},
        {artistID(std::string(129, '7')), false},
        {artistID(""), false},
        {artistID("12a4"), false},
        {artistID(" 124"), false},
        {artistID("-124"), false},
        {artistID("１２"), false},  // full-width digits are not ASCII digits
        {artistID("12", ResourceOrigin::library), false},
        {artistID("12", ResourceOrigin::catalog, ResourceKind::album), false},
        {artistID("12", ResourceOrigin::catalog, ResourceKind::song), false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Choice::isValidArtistID(row.id), row.valid) << row.id.rawValue;
    }
}

TEST(DiscoveryChoice, ValidityOfOneChoice) {
    struct Row {
        Choice choice;
        bool valid;
    };
    // A date must be finite, though it may be negative, and an artist ID must satisfy
    // isValidArtistID. Direction needs both, so it fails on an infinite date as well as on a
    // library artist. The flags never decide validity here.
    const Row rows[] = {
        {Choice::learning(false), true},
        {Choice::reset(Date(-1e9)), true},
        {Choice::reset(Date(infinity)), false},
        {Choice::reset(Date(-infinity)), false},
        {Choice::reset(Date(std::nan(""))), false},
        {Choice::artist(artistID("5"), false), true},
        {Choice::artist(artistID("5x"), true), false},
        {Choice::direction(artistID("5"), true, Date(0)), true},
        {Choice::direction(artistID("5"), true, Date(infinity)), false},
        {Choice::direction(artistID("5", ResourceOrigin::library), true, Date(0)), false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.choice.isValid(), row.valid) << row.choice.identity();
    }
}

// Numbers the artists from 0 to count - 1, so every choice is valid and has its own identity. A
// list built this way can be refused only for its length.
Choices artistChoices(std::size_t count) {
    Choices choices;
    for (std::size_t i = 0; i < count; ++i) choices.push_back(Choice::artist(artistID(std::to_string(i)), true));
    return choices;
}

TEST(DiscoveryChoice, ValidityOfAList) {
    auto withInvalid = artistChoices(3);
    // The reset shares no identity with the three artists, so its infinite date is the only reason
    // for the list to fail.
    withInvalid.push_back(Choice::reset(Date(infinity)));
    struct Row {
        const char* name;
        Choices choices;
        bool valid;
    };
    // The length limit is inclusive: 2004 choices pass and 2005 do not. Uniqueness goes by
    // identity, not by value, so artist 1 on and off clash, while "artist:1" and "direction:1" may
    // stand together.
    const Row rows[] = {
        {"empty", {}, true},
        {"2004 distinct", artistChoices(2004), true},
        {"2005 distinct", artistChoices(2005), false},
        {"one identity twice", {Choice::learning(true), Choice::learning(true)}, false},
        {"artist on and off",
         {Choice::artist(artistID("1"), true), Choice::artist(artistID("1"), false)},
         false},
        {"artist and direction of one artist",
         {Choice::artist(artistID("1"), true), Choice::direction(artistID("1"), true, Date(0))},
         true},
        {"an invalid member", withInvalid, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Choice::areValid(row.choices), row.valid) << row.name;
    }
}

TEST(DiscoveryChoice, AppendingKeepsOnePerIdentitySorted) {
    // The digit in each name is the artist ID. The on/off and more/less pairs share an identity
    // and differ in value, which is what the replacement rows need.
    const auto on1 = Choice::artist(artistID("1"), true);
    const auto off1 = Choice::artist(artistID("1"), false);
    const auto on9 = Choice::artist(artistID("9"), true);
    const auto on10 = Choice::artist(artistID("10"), true);
    const auto more1 = Choice::direction(artistID("1"), true, Date(5));
    const auto less1 = Choice::direction(artistID("1"), false, Date(6));
    struct Row {
        const char* name;
        Choice added;
        Choices list;
        Choices expected;
    };
    // Appending drops the entry with the same identity, adds the new one and leaves the list
    // sorted by identity text. That puts artists first, then directions, learning and reset. For
    // example, adding less1 to {on1, more1} replaces more1, since both are "direction:1", and
    // keeps on1, which is "artist:1".
    const Row rows[] = {
        {"into an empty list", Choice::learning(true), {}, {Choice::learning(true)}},
        {"learning replaced and sorted after artists",
         Choice::learning(false),
         {Choice::learning(true), on1},
         {on1, Choice::learning(false)}},
        {"artist replaced whatever its value", off1, {on1, on9}, {off1, on9}},
        {"artist re-chosen with the same value", on1, {on1}, {on1}},
        {"direction and artist of one artist both stay", more1, {on1}, {on1, more1}},
        {"direction replaced", less1, {on1, more1}, {on1, less1}},
        {"artist ids compare as text", on9, {on10}, {on10, on9}},
        {"full order", Choice::reset(Date(2)), {Choice::learning(true), more1, on9},
         {on9, more1, Choice::learning(true), Choice::reset(Date(2))}},
        // An unsorted list from elsewhere comes back sorted.
        {"unsorted input", on10, {Choice::reset(Date(1)), on9, Choice::learning(true)},
         {on10, on9, Choice::learning(true), Choice::reset(Date(1))}},
        // Canonically equivalent identities are one identity.
        {"equivalent identity replaced", Choice::artist(artistID("e\u0301"), false),
         {Choice::artist(artistID("\u00e9"), true), on1},
         {on1, Choice::artist(artistID("e\u0301"), false)}},
        // Not a validity check: an invalid choice is added like any other.
        {"invalid choice added", Choice::reset(Date(infinity)), {}, {Choice::reset(Date(infinity))}},
    };
    for (const auto& row : rows) {
        // The row is const, so the outcome has to arrive as a returned list and not as a change to
        // the one passed in.
        const auto result = Choice::appending(row.added, row.list);
        EXPECT_EQ(result, row.expected) << row.name;
        // This compares the identities as std::string, byte by byte, and a failure prints readable
        // text that shows where the order went wrong.
        EXPECT_EQ(identities(result), identities(row.expected)) << row.name;
    }
}

TEST(DiscoveryChoice, EqualValuesHashAlike) {
    // 0.0 and -0.0 compare equal but have different bit patterns. Equal values must hash alike for
    // unordered containers to work, so the hash cannot simply take the raw bits of the date.
    const auto a = Choice::direction(artistID("3"), true, Date(0.0));
    const auto b = Choice::direction(artistID("3"), true, Date(-0.0));
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<Choice>{}(a), std::hash<Choice>{}(b));
    // Equality is finer than identity: each of these three pairs shares an identity, yet differs
    // in its flag or in the origin of its artist ID.
    EXPECT_NE(Choice::direction(artistID("3"), true, Date(0)), Choice::direction(artistID("3"), false, Date(0)));
    EXPECT_NE(Choice::artist(artistID("3"), true), Choice::artist(artistID("3", ResourceOrigin::library), true));
    EXPECT_NE(Choice::learning(true), Choice::learning(false));
}

}  // namespace
}  // namespace discovery_choice_test
}  // namespace lorvane
