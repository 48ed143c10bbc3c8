// Pending rating writes: which song identifiers may be sent, which affinity changes become a
// write under which consent, and the stored JSON form.
#include <gtest/gtest.h>

#include <string>

#include "LorvaneCore/model/RatingMutation.h"

namespace lorvane {
namespace rating_mutation_test {
namespace {

using json::DecodingError;
using Kind = DecodingError::Case;
using A = TrackAffinity;

// Sets the kind to song, so rows that need another kind build their `ResourceID` directly.
ResourceID song(std::string raw, ResourceOrigin origin = ResourceOrigin::catalog) {
    return ResourceID{std::move(raw), ResourceKind::song, origin};
}

std::string repeated(const std::string& piece, std::size_t count) {
    std::string result;
    for (std::size_t i = 0; i < count; ++i) result += piece;
    return result;
}

TEST(RatingMutation, SongIdentifierTest) {
    struct Row {
        ResourceID id;
        bool valid;
    };
    // The limit of 256 counts user-perceived characters, not bytes or code points: 256 times é is
    // 512 bytes and still fits, while 257 fails in either alphabet. "." and ".." are refused as
    // whole identifiers, yet "..." passes, so dots as such are allowed. The row with a zero byte
    // passes its length of 3, because the string would otherwise end at "a". The last three rows
    // have harmless raw values and fail only by their kind.
    const Row rows[] = {
        {song("1440857781"), true},
        {song("i.AbC-12_x", ResourceOrigin::library), true},
        {song("Beyoncé.Ünïcødé_日本-١٢"), true},
        {song("e\u0301"), true},  // a combining mark is alphanumeric
        {song(std::string(256, 'a')), true},
        {song(repeated("é", 256)), true},  // 256 characters of two bytes each
        {song(repeated("e\u0301", 256)), true},  // 256 characters of two scalars each
        {song(std::string(257, 'a')), false},
        {song(repeated("é", 257)), false},
        {song(""), false},
        {song("."), false},
        {song(".."), false},
        {song("..."), true},
        {song("a/b"), false},
        {song("../1"), false},
        {song("a b"), false},
        {song("a%2F"), false},
        {song("a:b"), false},
        {song("a?b"), false},
        {song("a#b"), false},
        {song("a\tb"), false},
        {song("a\xe2\x80\x8b"), false},  // zero-width space, a format character
        {song("a\xff"), false},          // not UTF-8
        {song(std::string("a\0b", 3)), false},
        {ResourceID{"123", ResourceKind::album, ResourceOrigin::catalog}, false},
        {ResourceID{"123", ResourceKind::artist, ResourceOrigin::catalog}, false},
        {ResourceID{"p.123", ResourceKind::playlist, ResourceOrigin::library}, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(RatingMutation::isValidSongID(row.id), row.valid) << row.id.rawValue;
    }
}

TEST(RatingMutation, ChangesBecomeWritesUnderTheirConsent) {
    struct Row {
        A previous;
        A next;
        bool syncLikes;
        bool syncDislikes;
        // The affinity whose switch must be on for the write. It is also stored with the mutation,
        // so the permission can be checked again later.
        std::optional<A> consent;  // none: no mutation
    };
    // The consent is the new affinity, or the previous one when the new one is neutral: taking
    // back a like needs the likes switch. Liked to disliked asks only for the dislikes switch,
    // although a like disappears with it. An unchanged affinity gives no write even with both
    // switches on.
    const Row rows[] = {
        {A::neutral, A::liked, true, false, A::liked},
        {A::neutral, A::liked, false, true, std::nullopt},
        {A::liked, A::neutral, false, true, std::nullopt},
        {A::liked, A::neutral, true, false, A::liked},
        {A::neutral, A::disliked, true, false, std::nullopt},
        {A::neutral, A::disliked, false, true, A::disliked},
        {A::disliked, A::neutral, false, true, A::disliked},
        {A::disliked, A::neutral, true, false, std::nullopt},
        {A::liked, A::disliked, false, true, A::disliked},
        {A::liked, A::disliked, true, false, std::nullopt},
        {A::disliked, A::liked, true, false, A::liked},
        {A::liked, A::liked, true, true, std::nullopt},
        {A::disliked, A::disliked, true, true, std::nullopt},
        {A::neutral, A::neutral, true, true, std::nullopt},
    };
    const Date now(726753600.5);
    for (const auto& row : rows) {
        // The second and third arguments are the two switches under test. The others stay the same
        // in every row.
        const AppSettings settings(true, row.syncLikes, row.syncDislikes, AppBackground::none, false, true);
        const auto mutation = RatingMutation::make(song("42"), row.previous, row.next, settings, now);
        const auto label = std::string(rawValue(row.previous)) + " -> " + std::string(rawValue(row.next)) +
                           " likes " + std::to_string(row.syncLikes) + " dislikes " +
                           std::to_string(row.syncDislikes);
        // An assertion rather than an expectation, because the next steps read the mutation and
        // the row's consent. After it, either both are present or both are missing.
        ASSERT_EQ(mutation.has_value(), row.consent.has_value()) << label;
        if (!mutation) continue;
        EXPECT_EQ(mutation->songID, song("42")) << label;
        // The mutation carries the new affinity itself, so taking back a like is stored as neutral
        // with the consent liked.
        EXPECT_EQ(mutation->affinity, row.next) << label;
        EXPECT_EQ(mutation->consentAffinity, *row.consent) << label;
        EXPECT_EQ(mutation->createdAt, now) << label;
    }
}

TEST(RatingMutation, UnsafeSongsGiveNoWriteAndEachWriteHasItsOwnId) {
    // Both switches are on and the change is a real one, so only the song identifier can stop the
    // write.
    const AppSettings sharing(true, true, true, AppBackground::none, false, true);
    EXPECT_FALSE(RatingMutation::make(song("a/b"), A::neutral, A::liked, sharing, Date(0)));
    EXPECT_FALSE(RatingMutation::make(ResourceID{"1", ResourceKind::album, ResourceOrigin::catalog}, A::neutral,
                                      A::liked, sharing, Date(0)));
    // Two calls with the same arguments, so the ids can differ only if each call makes a fresh
    // one. The last check rules out the default UUID as well.
    const auto first = RatingMutation::make(song("1"), A::neutral, A::liked, sharing, Date(0));
    const auto second = RatingMutation::make(song("1"), A::neutral, A::liked, sharing, Date(0));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->id, second->id);
    EXPECT_NE(first->id, UUID());
}

// Compared character by character with the encoder's output, so key order, upper-case UUID digits
// and the fraction of the date all matter here.
constexpr const char* sampleText =
    R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","songID":{"rawValue":"i.Ab-1","kind":"song",)"
    R"("origin":"library"},"affinity":"neutral","consentAffinity":"liked","createdAt":726753600.25})";

TEST(RatingMutation, StoredForm) {
    // Neutral with the consent liked is a like taken back, so the two affinity fields differ and a
    // mix-up between them would show.
    const RatingMutation sample{*UUID::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"),
                                song("i.Ab-1", ResourceOrigin::library), A::neutral, A::liked, Date(726753600.25)};
    EXPECT_EQ(json::encodeText(sample), sampleText);
    EXPECT_EQ(json::decodeText<RatingMutation>(sampleText), sample);

    struct Row {
        const char* text;
        RatingMutation expected;
    };
    // The first row also lists its keys in another order. The second shows that reading does not
    // compare the two affinities either: liked with the consent neutral is accepted, a pair that
    // `make` does not produce in the table above.
    const Row rows[] = {
        // Lower-case UUID digits and unknown keys are accepted.
        {R"({"extra":true,"createdAt":1,"consentAffinity":"disliked","affinity":"disliked",)"
         R"("songID":{"rawValue":"9","kind":"song","origin":"catalog"},"id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f"})",
         {sample.id, song("9"), A::disliked, A::disliked, Date(1)}},
        // Reading leaves the song identifier test to the settings store.
        {R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","songID":{"rawValue":"a/b","kind":"album",)"
         R"("origin":"catalog"},"affinity":"liked","consentAffinity":"neutral","createdAt":0})",
         {sample.id, ResourceID{"a/b", ResourceKind::album, ResourceOrigin::catalog}, A::liked, A::neutral,
          Date(0)}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(json::decodeText<RatingMutation>(row.text), row.expected) << row.text;
    }
}

TEST(RatingMutation, ReadingFailures) {
    // Removes one key from the valid sample, so the failure can come only from that key.
    const auto without = [](const char* key) {
        auto object = json::parse(sampleText);
        object.erase(key);
        return json::dump(object);
    };
    // `value` is itself JSON text, so a string needs its own quotes inside the argument, while
    // null and 1 stand bare.
    const auto replacing = [](const char* key, const char* value) {
        auto object = json::parse(sampleText);
        object[key] = json::parse(value);
        return json::dump(object);
    };
    struct Row {
        std::string text;
        Kind kind;
        const char* path;
    };
    // A missing key and a null are different errors. A value of the wrong JSON type is a mismatch,
    // while a string that names no UUID or affinity is corrupt data; "Liked" fails there because
    // the names are case-sensitive. For a nested value the path leads through its parent, as in
    // songID.origin.
    const Row rows[] = {
        {without("id"), Kind::keyNotFound, "id"},
        {without("songID"), Kind::keyNotFound, "songID"},
        {without("affinity"), Kind::keyNotFound, "affinity"},
        {without("consentAffinity"), Kind::keyNotFound, "consentAffinity"},
        {without("createdAt"), Kind::keyNotFound, "createdAt"},
        {replacing("id", "null"), Kind::valueNotFound, "id"},
        {replacing("id", R"("not-a-uuid")"), Kind::dataCorrupted, "id"},
        {replacing("songID", R"("42")"), Kind::typeMismatch, "songID"},
        {replacing("songID", R"({"rawValue":"1","kind":"song"})"), Kind::keyNotFound, "songID.origin"},
        {replacing("affinity", R"("Liked")"), Kind::dataCorrupted, "affinity"},
        {replacing("consentAffinity", R"("love")"), Kind::dataCorrupted, "consentAffinity"},
        {replacing("affinity", "1"), Kind::typeMismatch, "affinity"},
        {replacing("createdAt", R"("2024-01-01T00:00:00Z")"), Kind::typeMismatch, "createdAt"},
    };
    for (const auto& row : rows) {
        try {
            // Must throw. The line after it is reached only when the text was accepted, and then
            // marks the row as failed without stopping the others.
            json::decodeText<RatingMutation>(row.text);
            ADD_FAILURE() << "decoded: " << row.text;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.errorCase(), row.kind) << row.text;
            EXPECT_EQ(error.codingPathText(), row.path) << row.text;
        }
    }
}

}  // namespace
}  // namespace rating_mutation_test
}  // namespace lorvane
