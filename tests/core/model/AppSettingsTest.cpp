// Reading and writing the settings: the fixed key order, the defaults of keys older files lack,
// the lenient background and the failures that must still reject a damaged settings object.
#include <gtest/gtest.h>

#include "LorvaneCore/model/AppSettings.h"

namespace lorvane {
namespace app_settings_test {
namespace {

using json::DecodingError;
using Kind = DecodingError::Case;
using B = AppBackground;

// The whole settings value is compared, so a row checks the defaults it relies on along with the
// keys it gives. The constructor takes its arguments in the order importLibrary, syncLikes,
// syncDislikes, background, contributesToListeningHistory, continuesWithStation.
TEST(AppSettings, ReadsWithDefaultsForTheLaterKeys) {
    struct Row {
        const char* text;
        AppSettings expected;
    };
    // The three later keys fall back to none, false and true, whether they are absent or null. A
    // background string that names no case, such as "Ocean" with a capital or the empty string,
    // also becomes none instead of failing. Key order does not matter, and an unknown key such as
    // "theme" is ignored whatever its type.
    const Row rows[] = {
        {R"({"importLibrary":true,"syncLikes":false,"syncDislikes":false})",
         AppSettings(true, false, false, B::none, false, true)},
        {R"({"importLibrary":false,"syncLikes":true,"syncDislikes":true,"background":"jade",)"
         R"("contributesToListeningHistory":true,"continuesWithStation":false})",
         AppSettings(false, true, true, B::jade, true, false)},
        {R"({"continuesWithStation":false,"background":"aurora","syncDislikes":true,"syncLikes":false,)"
         R"("importLibrary":true})",
         AppSettings(true, false, true, B::aurora, false, false)},
        {R"({"importLibrary":true,"syncLikes":false,"syncDislikes":false,"background":"Ocean"})",
         AppSettings(true, false, false, B::none, false, true)},
        {R"({"importLibrary":true,"syncLikes":false,"syncDislikes":false,"background":"sunset"})",
         AppSettings(true, false, false, B::none, false, true)},
        {R"({"importLibrary":true,"syncLikes":false,"syncDislikes":false,"background":""})",
         AppSettings(true, false, false, B::none, false, true)},
        {R"({"importLibrary":true,"syncLikes":false,"syncDislikes":false,"background":null,)"
         R"("contributesToListeningHistory":null,"continuesWithStation":null})",
         AppSettings(true, false, false, B::none, false, true)},
        {R"({"importLibrary":true,"syncLikes":false,"syncDislikes":false,"background":"ocean","theme":7})",
         AppSettings(true, false, false, B::ocean, false, true)},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(json::decodeText<AppSettings>(row.text), row.expected) << row.text;
    }
}

TEST(AppSettings, RejectsMissingRequiredKeysAndWrongTypes) {
    struct Row {
        const char* text;
        Kind kind;
        const char* path;
    };
    // The three required keys tell absence from null: a missing one gives keyNotFound, a null one
    // valueNotFound. Numbers and strings are not converted to booleans, so 1, 0 and "true" are
    // type mismatches. The later keys are lenient about null but not about type: background 3 or
    // an object still rejects the settings. An array at the top level fails before any key is
    // entered, hence the empty path.
    const Row rows[] = {
        {R"({"importLibrary":true,"syncLikes":false})", Kind::keyNotFound, "syncDislikes"},
        {R"({"importLibrary":true,"syncLikes":false,"background":"none","contributesToListeningHistory":false,)"
         R"("continuesWithStation":true})",
         Kind::keyNotFound, "syncDislikes"},
        {R"({"syncLikes":false,"syncDislikes":false})", Kind::keyNotFound, "importLibrary"},
        {R"({"importLibrary":null,"syncLikes":false,"syncDislikes":false})", Kind::valueNotFound, "importLibrary"},
        {R"({"importLibrary":1,"syncLikes":false,"syncDislikes":false})", Kind::typeMismatch, "importLibrary"},
        {R"({"importLibrary":true,"syncLikes":"no","syncDislikes":false})", Kind::typeMismatch, "syncLikes"},
        {R"({"importLibrary":true,"syncLikes":false,"syncDislikes":false,"background":3})", Kind::typeMismatch,
         "background"},
        {R"({"importLibrary":true,"syncLikes":false,"syncDislikes":false,"background":{"ocean":{}}})",
         Kind::typeMismatch, "background"},
        {R"({"importLibrary":true,"syncLikes":false,"syncDislikes":false,"contributesToListeningHistory":0})",
         Kind::typeMismatch, "contributesToListeningHistory"},
        {R"({"importLibrary":true,"syncLikes":false,"syncDislikes":false,"continuesWithStation":"true"})",
         Kind::typeMismatch, "continuesWithStation"},
        {R"([true,false,false])", Kind::typeMismatch, ""},
    };
    for (const auto& row : rows) {
        try {
            json::decodeText<AppSettings>(row.text);
            // Reached only when decoding returned normally. The try block is used in place of
            // EXPECT_THROW because the error's case and path are checked as well as its type.
            ADD_FAILURE() << "decoded: " << row.text;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.errorCase(), row.kind) << row.text;
            EXPECT_EQ(error.codingPathText(), row.path) << row.text;
        }
    }
}

TEST(AppSettings, WritesAllSixKeysInTheFixedOrder) {
    struct Row {
        const char* read;
        const char* written;
    };
    // The first row shows that defaults are written out explicitly, so a file that lacked the
    // later keys gains them once it is saved. The second is read in reverse key order with an
    // extra key; the output returns to the fixed order and drops the unknown one.
    const Row rows[] = {
        {R"({"importLibrary":true,"syncLikes":false,"syncDislikes":false})",
         R"({"importLibrary":true,"syncLikes":false,"syncDislikes":false,"background":"none",)"
         R"("contributesToListeningHistory":false,"continuesWithStation":true})"},
        {R"({"continuesWithStation":false,"contributesToListeningHistory":true,"background":"ocean",)"
         R"("syncDislikes":true,"syncLikes":true,"importLibrary":false,"unknown":[1]})",
         R"({"importLibrary":false,"syncLikes":true,"syncDislikes":true,"background":"ocean",)"
         R"("contributesToListeningHistory":true,"continuesWithStation":false})"},
    };
    for (const auto& row : rows) {
        const auto settings = json::decodeText<AppSettings>(row.read);
        // Comparing text, not parsed values, is what pins the key order and the absence of
        // whitespace.
        EXPECT_EQ(json::encodeText(settings), row.written) << row.read;
        // The written form must read back to equal settings, so saving and loading loses nothing.
        EXPECT_EQ(json::decodeText<AppSettings>(row.written), settings) << row.read;
    }
}

TEST(AppSettings, DefaultsAndEquality) {
    EXPECT_EQ(AppSettings(), AppSettings(false, false, false, B::none, false, true));
    // The two values differ only in background, so equality has to take that field into account.
    EXPECT_NE(AppSettings(true, true, true, B::aurora, true, true), AppSettings(true, true, true, B::jade, true, true));
    // Neighbouring switches get opposite values, so swapping importLibrary with syncLikes, or
    // syncLikes with syncDislikes, in the constructor would show in the checks below.
    const AppSettings ordered(true, false, true, B::ocean, false, true);
    EXPECT_TRUE(ordered.importLibrary);
    EXPECT_FALSE(ordered.syncLikes);
    EXPECT_TRUE(ordered.syncDislikes);
    EXPECT_EQ(ordered.background, B::ocean);
    EXPECT_FALSE(ordered.contributesToListeningHistory);
}

TEST(AppSettings, AllowsSyncFollowsTheSwitchOfTheAffinity) {
    struct Row {
        bool syncLikes;
        bool syncDislikes;
        bool liked;
        bool disliked;
    };
    // All four combinations of the two switches. The middle rows, with one switch on, prove that
    // each affinity follows its own switch and not the other's.
    const Row rows[] = {
        {false, false, false, false},
        {true, false, true, false},
        {false, true, false, true},
        {true, true, true, true},
    };
    for (const auto& row : rows) {
        // importLibrary stays false throughout, so permission to sync must not depend on it.
        const AppSettings settings(false, row.syncLikes, row.syncDislikes, B::none, false, true);
        EXPECT_EQ(settings.allowsSync(TrackAffinity::liked), row.liked);
        EXPECT_EQ(settings.allowsSync(TrackAffinity::disliked), row.disliked);
        // Neutral is refused in every row, even the last, where both switches are on.
        EXPECT_FALSE(settings.allowsSync(TrackAffinity::neutral));
    }
}

TEST(AppBackground, OwnFormIsTheExactRawText) {
    // The order is compared as well as the members, so adding or moving a case means updating this
    // line.
    EXPECT_EQ(allCases<AppBackground>(), (std::array{B::none, B::aurora, B::ocean, B::jade}));
    for (const auto background : allCases<AppBackground>()) {
        EXPECT_EQ(json::decode<AppBackground>(json::encode(background)), background);
    }
    EXPECT_EQ(json::encodeText(B::aurora), R"("aurora")");
    EXPECT_EQ(fromRawValue<AppBackground>("Ocean"), std::nullopt);
    // Read on its own, the enum is strict: "Ocean", the empty string and null throw here, yet as
    // the background of AppSettings they become none. The leniency therefore belongs to reading
    // the settings, not to the enum.
    for (const char* text : {R"("Ocean")", R"("")", R"(2)", R"(null)"}) {
        EXPECT_THROW(json::decodeText<AppBackground>(text), DecodingError) << text;
    }
}

}  // namespace
}  // namespace app_settings_test
}  // namespace lorvane
