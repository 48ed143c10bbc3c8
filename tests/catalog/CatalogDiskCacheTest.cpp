// The catalog cache file on disk: which files are read, which entries are kept, what is never
// stored, eviction by age and by size, atomic rewriting, and writes off the main loop.
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "Lorvane/catalog/CatalogDiskCache.h"
#include "support/ScratchFolder.h"

namespace lorvane::testing {
namespace catalog_disk_cache_test {
namespace {

using test::ScratchFolder;
// Counted in seconds, like the values handed to Date, so now - 7 * day is exactly one week before
// now.
constexpr double day = 86400;

// One track whose title is the one part that varies. Tests use the title to tell which of two
// entries survived, and its length to push the file past its bound.
CatalogResults resultsWith(const std::string& title) {
    CatalogResults results;
    results.tracks.push_back(
        Track(Track::Parts{.id = ResourceID{"1", ResourceKind::song, ResourceOrigin::catalog}, .title = title, .artist = "A", .album = "B",
                           .duration = std::nullopt, .artworkURL = std::nullopt, .isrc = std::nullopt, .catalogID = std::nullopt,
                           .trackNumber = std::nullopt, .discNumber = std::nullopt, .creditedArtists = std::nullopt,
                           .libraryArtistCreditsCheckedAt = std::nullopt}));
    return results;
}

// The entry goes through the same encoding as CatalogCacheEntry itself, so hand-built files follow
// its format. The dates are set directly rather than through store(), which lets a test place an
// entry that has already expired.
std::string entryText(const std::string& key, double createdAt, double expiresAt, const std::string& title = "t") {
    json::Json entry = json::encode(CatalogCacheEntry{key, resultsWith(title), Date(createdAt), Date(expiresAt)});
    return json::dump(entry);
}

class CatalogDiskCacheTest : public ::testing::Test {
protected:
    // This must name the very file the cache uses under the folder it is given: tests both plant a
    // file here for the cache to read and look here for what the cache wrote.
    std::filesystem::path file() const { return folder.path() / "Lorvane/Catalog/v1/cache.json"; }

    void writeFile(const std::string& text) const {
        // An output stream does not create missing parent folders, so without this step nothing
        // would be written and no error raised. Binary mode keeps the byte count exact, and the
        // unnamed stream closes at the end of its statement, so the text is out before a cache is
        // opened on it.
        std::filesystem::create_directories(file().parent_path());
        std::ofstream(file(), std::ios::binary) << text;
    }

    // Wraps the entries in the outer object as they stand, without checking them, so a test can
    // pass a malformed entry or another version. No entries gives "entries":[].
    std::string fileWith(const std::vector<std::string>& entries, int version = 1) const {
        std::string text = "{\"version\":" + std::to_string(version) + ",\"entries\":[";
        for (std::size_t i = 0; i < entries.size(); ++i) text += (i ? "," : "") + entries[i];
        return text + "]}";
    }

    // Builds a new cache on the same folder and clock, as a next launch would. What it holds can
    // only have come from the file, so tests call it after a store to see what reached the disk.
    CatalogDiskCache open() const { return CatalogDiskCache(folder.path(), clock); }

    ScratchFolder folder;
    // The same number as the createdAt written out in the hand-built entries, which are therefore
    // created now and expire a day later. Moving this start means moving those literals too.
    ManualWallClock clock{Date(1000000)};
};

// A file of exactly the bound is read; one byte more, and the cache starts empty without reading it.
TEST_F(CatalogDiskCacheTest, AFileOfTheBoundIsReadAndOneByteMoreIsIgnored) {
    const std::string core = fileWith({entryText("US:en_US:search:a:0", 1000000, 1000000 + day)});
    for (const std::size_t size : {CatalogDiskCache::maximumBytes, CatalogDiskCache::maximumBytes + 1}) {
        SCOPED_TRACE(size);
        std::string text = core;
        // size() - 1 is the position of the closing brace, so the padding falls just before it and
        // the text stays valid JSON. Size alone then decides the outcome. The subtraction is
        // unsigned, so core has to be shorter than the bound.
        text.insert(text.size() - 1, std::string(size - core.size(), ' '));  // white space inside the object
        ASSERT_EQ(text.size(), size);
        writeFile(text);
        EXPECT_EQ(open().entries().size(), size == CatalogDiskCache::maximumBytes ? 1u : 0u);
    }
}

TEST_F(CatalogDiskCacheTest, UnusableFilesAreIgnoredWhole) {
    std::vector<std::string> thirtyThree;
    // Each entry is valid and has its own key, so merging duplicates cannot bring the number down
    // to 32; the count alone spoils this file.
    for (int i = 0; i < 33; ++i) thirtyThree.push_back(entryText("US:en_US:search:" + std::to_string(i) + ":0", 1000000, 1000000 + day));
    const std::string good = fileWith({entryText("US:en_US:search:a:0", 1000000, 1000000 + day)});
    // Each case spoils one thing. The bad entry stands beside a good one to show that the good one
    // is not salvaged.
    const std::vector<std::pair<const char*, std::string>> cases{
        {"another version", fileWith({entryText("US:en_US:search:a:0", 1000000, 1000000 + day)}, 2)},
        {"33 entries", fileWith(thirtyThree)},
        {"cut short", good.substr(0, good.size() / 2)},
        {"one bad entry", fileWith({entryText("US:en_US:search:a:0", 1000000, 1000000 + day), R"({"key":"x"})"})},
        {"no entries key", R"({"version":1})"},
        {"not JSON", "version 1"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        writeFile(text);
        EXPECT_TRUE(open().entries().empty());
    }
}

TEST_F(CatalogDiskCacheTest, LoadingKeepsTheLaterOfTwoEntriesAndLeavesOutThoseExpiredAWeekOrMore) {
    const double now = clock.now().timeIntervalSinceReferenceDate();
    // "first" and "second" share a key, so one of them remains. The entry six days past its expiry
    // is kept and the one at exactly seven days is dropped, which leaves two.
    writeFile(fileWith({entryText("US:en_US:search:a:0", now - 10, now + 100, "first"),
                        entryText("US:en_US:search:a:0", now - 5, now + 100, "second"),
                        entryText("US:en_US:search:six:0", now - 7 * day, now - 6 * day),
                        entryText("US:en_US:search:seven:0", now - 8 * day, now - 7 * day)}));
    CatalogDiskCache cache = open();
    EXPECT_EQ(cache.entries().size(), 2u);
    EXPECT_EQ(cache.entries().at("US:en_US:search:a:0").result.tracks.front().title, "second");
    // Expired entries within the week can still be used but no longer count as fresh, so callers
    // have to pick the lookup that fits their need.
    EXPECT_TRUE(cache.usableEntry("US:en_US:search:six:0", clock.now()));
    EXPECT_FALSE(cache.freshEntry("US:en_US:search:six:0", clock.now()));
    EXPECT_FALSE(cache.usableEntry("US:en_US:search:seven:0", clock.now()));
}

TEST_F(CatalogDiskCacheTest, LibraryAndHomeReadsAreNeverStored) {
    CatalogDiskCache cache = open();
    for (const char* key : {"US:en_US:home", "US:en_US:library-account-playlists-v1",
                            "US:en_US:tracks:library:appleMusicAPI:p.123", "US:en_US:library-attribution:i.1"}) {
        // The result and the lifetime are of the kind other tests store with success, so the key
        // alone causes the refusal.
        cache.store(resultsWith("x"), key, clock.now(), 300);
    }
    EXPECT_TRUE(cache.entries().empty());
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(CatalogDiskCacheTest, StoringPastThirtyTwoEvictsTheOldestStoredEvenIfItStaysFreshLongest) {
    CatalogDiskCache cache = open();
    // Lives a day while the others live 300 seconds, so it is the first created and the last to
    // expire. An eviction ordered by expiry would keep it and fail the test.
    cache.store(resultsWith("oldest"), "US:en_US:search:0:0", clock.now(), 86400);
    for (int i = 1; i < 32; ++i) {
        // One second apart, no two entries share a creation date, so which one is oldest is never
        // a tie.
        clock.advance(1);
        cache.store(resultsWith("x"), "US:en_US:search:" + std::to_string(i) + ":0", clock.now(), 300);
    }
    EXPECT_EQ(cache.entries().size(), 32u);
    clock.advance(1);
    // The 33rd store, 32 seconds after the first. The earliest of the 300-second entries has 269
    // seconds left, so nothing has expired and the limit of 32 is what forces an entry out.
    cache.store(resultsWith("new"), "US:en_US:search:new:0", clock.now(), 300);
    EXPECT_EQ(cache.entries().size(), 32u);
    EXPECT_FALSE(cache.entries().count("US:en_US:search:0:0"));

    // What was written is what the next launch reads.
    EXPECT_EQ(open().entries().size(), 32u);
    EXPECT_EQ(cache.storedCountryCode(), "US");
}

TEST_F(CatalogDiskCacheTest, AResultTooLargeForTheFileIsEvictedAgainOnWrite) {
    CatalogDiskCache cache = open();
    cache.store(resultsWith("small"), "US:en_US:search:small:0", clock.now(), 300);
    clock.advance(1);
    // The title alone fills the whole bound, so with the JSON around it this entry cannot fit even
    // by itself. Dropping the older "small" is not enough, and the new entry has to go as well.
    cache.store(resultsWith(std::string(CatalogDiskCache::maximumBytes, 'x')), "US:en_US:search:huge:0", clock.now(), 300);
    // Entries go oldest first until the file fits: here that takes both.
    EXPECT_TRUE(cache.entries().empty());
    EXPECT_TRUE(open().entries().empty());
}

TEST_F(CatalogDiskCacheTest, WritesReplaceTheFileWholeAndLeaveNoTemporaryFileBehind) {
    CatalogDiskCache cache = open();
    cache.store(resultsWith("a"), "US:en_US:search:a:0", clock.now(), 300);
    cache.store(resultsWith("b"), "US:en_US:search:b:0", clock.now(), 300);
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(file().parent_path())) names.push_back(item.path().filename().string());
    // Compared as a whole list, so any other name left in the folder fails. The second store has
    // by then replaced a file that already existed.
    EXPECT_EQ(names, std::vector<std::string>{"cache.json"});
    EXPECT_EQ(cache.statistics("US").byteCount, std::int64_t(std::filesystem::file_size(file())));
}

TEST_F(CatalogDiskCacheTest, WithoutAFolderStoresStayInMemoryAndNothingIsWritten) {
    CatalogDiskCache cache(std::nullopt, clock);
    cache.store(resultsWith("a"), "US:en_US:search:a:0", clock.now(), 300);
    EXPECT_EQ(cache.entries().size(), 1u);
    const auto statistics = cache.statistics("US");
    EXPECT_EQ(statistics.byteCount, 0);
    EXPECT_EQ(statistics.entryCount, 1);
    // The clock has not moved since the store, so the entry's creation date is still now.
    EXPECT_EQ(statistics.oldestEntryDate, clock.now());
    EXPECT_EQ(statistics.countryCode, "US");
}

TEST_F(CatalogDiskCacheTest, ClearingEmptiesTheCacheWithOrWithoutAFile) {
    CatalogDiskCache empty = open();
    // Nothing has been stored, so there is no file to remove; clearing must accept that rather
    // than throw.
    EXPECT_NO_THROW(empty.clear());
    CatalogDiskCache cache = open();
    cache.store(resultsWith("a"), "US:en_US:search:a:0", clock.now(), 300);
    ASSERT_TRUE(std::filesystem::exists(file()));
    cache.clear();
    EXPECT_TRUE(cache.entries().empty());
    EXPECT_FALSE(std::filesystem::exists(file()));
}

// Written off the main loop, the newest bytes staged are the ones on disk once the writes end;
// reads see every store at once, and the figures count the bytes staged.
TEST_F(CatalogDiskCacheTest, StoresWrittenOffTheMainLoopLandTheNewestAndAreReadAtOnce) {
    CatalogDiskCache cache(folder.path(), clock, true);
    cache.store(resultsWith("a"), "US:en_US:search:a:0", clock.now(), 300);
    cache.store(resultsWith("b"), "US:en_US:search:b:0", clock.now(), 300);
    EXPECT_TRUE(cache.freshEntry("US:en_US:search:b:0", clock.now()));
    // Taken before the writes are closed, so it counts bytes that may not be on disk yet. The
    // comparison with the file's size below shows that the second store's bytes landed, not the
    // first's.
    const std::int64_t staged = cache.statistics("US").byteCount;
    EXPECT_GT(staged, 0);

    // The file is examined only after this, since until the writes end it may be missing or hold
    // the earlier store.
    ASSERT_TRUE(cache.closeWrites(std::nullopt));
    ASSERT_TRUE(std::filesystem::exists(file()));
    EXPECT_EQ(std::int64_t(std::filesystem::file_size(file())), staged);
    EXPECT_EQ(open().entries().size(), 2u);
}

// A clearing leaves no file, whatever write was staged before it; a store after it lands.
TEST_F(CatalogDiskCacheTest, AClearingOutlivesTheWritesBeforeItAndNotThoseAfter) {
    {
        CatalogDiskCache cache(folder.path(), clock, true);
        cache.store(resultsWith("a"), "US:en_US:search:a:0", clock.now(), 300);
        cache.clear();
        EXPECT_EQ(cache.statistics("US").byteCount, 0);
        ASSERT_TRUE(cache.closeWrites(std::nullopt));
        EXPECT_FALSE(std::filesystem::exists(file())) << "a write staged before the clearing brought the file back";
    }
    {
        // No closeWrites here: the end of the scope destroys the cache, and the last store must
        // have reached the disk by then for the reopened cache to find "b".
        CatalogDiskCache cache(folder.path(), clock, true);
        cache.store(resultsWith("a"), "US:en_US:search:a:0", clock.now(), 300);
        cache.clear();
        cache.store(resultsWith("b"), "US:en_US:search:b:0", clock.now(), 300);
    }
    const CatalogDiskCache reopened = open();
    EXPECT_EQ(reopened.entries().size(), 1u);
    EXPECT_TRUE(reopened.entries().contains("US:en_US:search:b:0"));
}

}  // namespace
}  // namespace catalog_disk_cache_test
}  // namespace lorvane::testing
