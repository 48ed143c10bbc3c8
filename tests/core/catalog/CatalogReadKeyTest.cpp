// Read keys and their families, the age of cached answers, and the cache file's rules.
#include <gtest/gtest.h>

#include "LorvaneCore/catalog/CatalogAnswerAge.h"
#include "LorvaneCore/catalog/CatalogCacheFile.h"
#include "LorvaneCore/catalog/CatalogReadKey.h"

namespace lorvane {
namespace catalog_read_key_test {
namespace {

// Checks with tables of keys and dates how a cached catalog answer is named, aged and stored. A
// full key is the country, the locale and a read key joined by colons, and the family checks look
// at the read key alone. Ages come from comparing an expiry with a given moment, so no clock is
// involved. The file tests take an entry through encode and decode, where a file that breaks a
// rule gives no value instead of an exception.
TEST(CatalogReadKeyTest, TheReadKeyIsWhatFollowsTheCountryAndTheLocale) {
    // Only the first two pieces are dropped, so colons inside the read key stay:
    // "US:en_US:search:a:b:c" gives "search:a:b:c". When nothing follows the second piece, the
    // last piece is the answer, as "US:en_US" gives "en_US".
    const std::vector<std::pair<std::string, std::string>> cases{
        {"US:en_US:song-picker-search:rain:0", "song-picker-search:rain:0"},
        {"US:en_US:search:a:b:c", "search:a:b:c"},
        {"US::en_US:home", "home"},  // empty pieces are skipped
        {"home", "home"},
        {"US:en_US", "en_US"},
        {"", ""},
    };
    for (const auto& [full, read] : cases) EXPECT_EQ(CatalogReadKey::readKeyOf(full), read) << full;
}

TEST(CatalogReadKeyTest, AFamilyIsTheReadKeysBeginningNotATextFurtherOn) {
    using namespace CatalogReadKey;
    struct Case {
        std::string fullKey;
        std::string_view prefix;
        bool member;
    };
    // Search text becomes part of the key, so it can contain another family's name.
    // "search:a:suggestions:b:0" belongs to the search family and must not be taken for
    // suggestions.
    const std::vector<Case> cases{
        {"US:en_US:search:rain:0", searchPrefix, true},
        {"US:en_US:song-picker-search:rain:search:x:0", searchPrefix, false},
        {"US:en_US:song-picker-search:rain:0", songPickerSearchPrefix, true},
        {"US:en_US:search:a:suggestions:b:0", suggestionsPrefix, false},
        {"US:en_US:suggestions:v1:rain", suggestionsPrefix, true},
        {"US:en_US:library-account-playlists-v2", accountPlaylistsPrefix, true},
        {"US:en_US:tracks:library:appleMusicAPI:p.123", accountPlaylistsPrefix, false},
    };
    for (const auto& c : cases) EXPECT_EQ(isOfFamily(c.fullKey, c.prefix), c.member) << c.fullKey;
    // A negative offset is written as 0, so -5 and 0 share one key.
    EXPECT_EQ(fullKey("US", "en_US", search("rain", -5)), "US:en_US:search:rain:0");
    EXPECT_EQ(songPickerSearch("rain", 25), "song-picker-search:rain:25");
    EXPECT_EQ(suggestions("ra"), "suggestions:v1:ra");
}

TEST(CatalogAnswerAgeTest, FreshBeforeTheExpiryStaleForAWeekThenExpired) {
    // The stale span is 7 * 24 * 3600 = 604800 seconds and leaves out its end: an answer expiring
    // at 1000 is stale from 1000 itself and expired from 605800.
    const Date expiry(1000);
    EXPECT_EQ(CatalogAnswerAges::classify(expiry, Date(999.5)), CatalogAnswerAge::fresh);
    EXPECT_EQ(CatalogAnswerAges::classify(expiry, expiry), CatalogAnswerAge::stale);
    EXPECT_EQ(CatalogAnswerAges::classify(expiry, Date(1000 + 604799.5)), CatalogAnswerAge::stale);
    EXPECT_EQ(CatalogAnswerAges::classify(expiry, Date(1000 + 604800)), CatalogAnswerAge::expired);
    EXPECT_FALSE(CatalogAnswerAges::isUsable(CatalogAnswerAge::expired));
}

TEST(CatalogCacheFileTest, LibraryReadsAndHomeAreNeverKeptOnDisk) {
    // "home" counts only as a whole piece: "homes:x" and "at home" are kept, while "x:home" is
    // not. The rule works on the key's text, so a search containing ":library:" stays off the disk
    // as well.
    const std::vector<std::pair<std::string, bool>> cases{
        {"US:en_US:search:rain:0", true},
        {"US:en_US:home", false},
        {"US:en_US:homes:x", true},
        {"US:en_US:suggestions:v1:at home", true},
        {"US:en_US:suggestions:v1:x:home", false},
        {"US:en_US:library-account-playlists-v1", false},
        {"US:en_US:tracks:library:appleMusicAPI:p.1", false},
        {"US:en_US:search:my:library:0", false},
    };
    for (const auto& [key, kept] : cases) EXPECT_EQ(CatalogCacheFile::keepsOnDisk(key), kept) << key;
}

TEST(CatalogCacheFileTest, EntriesRoundTripAndTheFileRulesHold) {
    // Both times are exact in binary, so their decimal text can be compared literally.
    CatalogCacheEntry entry{"US:en_US:search:a:0", CatalogResults{}, Date(10.25), Date(310.25)};
    entry.result.hasMore = true;
    const std::string text = CatalogCacheFile::encode({&entry});
    EXPECT_EQ(text, R"({"version":1,"entries":[{"key":"US:en_US:search:a:0","result":{"tracks":[],"resources":[],"hasMore":true},"createdAt":10.25,"expiresAt":310.25}]})");
    const auto decoded = CatalogCacheFile::decode(text);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 1u);
    EXPECT_EQ(decoded->front().key, entry.key);
    EXPECT_EQ(decoded->front().expiresAt, entry.expiresAt);
    EXPECT_TRUE(decoded->front().result.hasMore);

    EXPECT_FALSE(CatalogCacheFile::decode(R"({"version":2,"entries":[]})"));
    EXPECT_FALSE(CatalogCacheFile::decode(R"({"version":1})"));
    // One entry whose result lacks its required keys spoils the whole file; it is not skipped.
    EXPECT_FALSE(CatalogCacheFile::decode(R"({"version":1,"entries":[{"key":"k","result":{},"createdAt":1,"expiresAt":2}]})"));
    // An empty list is a readable file, which differs from no value at all.
    EXPECT_TRUE(CatalogCacheFile::decode(R"({"version":1,"entries":[]})"));
    // Read as any JSON reader reads it: a repeated key keeps its last value; trailing text or a
    // number out of range spoils the file.
    EXPECT_FALSE(CatalogCacheFile::decode(R"({"version":1,"entries":[],"version":2})"));
    EXPECT_TRUE(CatalogCacheFile::decode(R"({"version":2,"entries":[],"version":1})"));
    EXPECT_FALSE(CatalogCacheFile::decode(R"({"version":1,"entries":[]} x)"));
    // The number is beyond the range of a double and spoils the file even under a key the format
    // does not use.
    EXPECT_FALSE(CatalogCacheFile::decode(R"({"version":1,"entries":[],"n":1e400})"));
}

}  // namespace
}  // namespace catalog_read_key_test
}  // namespace lorvane
