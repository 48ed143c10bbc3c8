// The discovery cache file: bounds, foreign and malformed files ignored whole, atomic writes
// that leave the old file on failure, and the pruning of the document.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "Lorvane/taste/DiscoveryCacheStore.h"
#include "Lorvane/taste/DiscoveryCatalogError.h"
#include "support/ScratchFolder.h"

namespace lorvane {
namespace discovery_cache_store_test {
namespace {

// Covers the cache file and the cache document as two separate concerns. The fixture tests save,
// load and remove files in a scratch folder, through a store or by writing the text directly, and
// mostly compare whole documents by their encoded JSON. The prune tests need no store: they fill a
// DiscoveryCache up to or past its limits and look at what is left. A refused file shows as an
// empty cache, with favoritePages 0 where sample() has 1.
const DiscoveryContext context{std::string(64, 'a'), "us", "en_US"};

MusicResource artist(const std::string& id) {
    return MusicResource{ResourceID{id, ResourceKind::artist, ResourceOrigin::catalog}, "Artist " + id, "", {}, {}, {}, {}};
}

MusicResource album(const std::string& id) {
    return MusicResource{ResourceID{id, ResourceKind::album, ResourceOrigin::catalog}, "Album " + id, "", {}, {}, {}, Date(5)};
}

DiscoveryArtistBundle bundle(const std::string& id, double fetchedAt) {
    return DiscoveryArtistBundle{artist(id), {DiscoveryCatalogItem{album("a" + id), Date(3), true, {"s1"}}},
                                 {artist("r" + id)}, Date(fetchedAt)};
}

// Fills the lists, the optional values and the page count, so that a lost field shows when encoded
// texts are compared. Bundle "1" holds album a1, the one the exposure "album:a1" names.
DiscoveryCache sample() {
    DiscoveryCache cache(context);
    cache.bundles["1"] = bundle("1", 100);
    cache.rootFetchedAt["1"] = Date(100);
    cache.favorites = {artist("1")};
    cache.pendingFavorites = {artist("2")};
    cache.favoritesNext = URL::make("https://api.music.apple.com/v1/me/library/artists?offset=100");
    cache.favoritePages = 1;
    cache.favoritesFetchedAt = Date(90);
    cache.exposures = {DiscoveryExposure{"album:a1", Date(95)}};
    return cache;
}

std::string encoded(const DiscoveryCache& cache) { return json::encodeText(cache); }

// folder is declared before store because members are built in that order and the store's path
// comes from folder.path().
class DiscoveryCacheStoreTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return folder.path() / "Lorvane" / "discoveries-v1.json"; }

    test::ScratchFolder folder;
    DiscoveryCacheStore store{false, folder.path() / "Lorvane"};
};

TEST_F(DiscoveryCacheStoreTest, SavesAndLoadsTheDocument) {
    store.save(sample());
    EXPECT_EQ(encoded(store.load(context)), encoded(sample()));
    // Compact JSON with the keys in field order.
    EXPECT_EQ(test::ScratchFolder::read(file()).substr(0, 12), R"({"context":{)");
}

TEST_F(DiscoveryCacheStoreTest, IgnoresWholeFilesItCannotTrust) {
    const std::string good = encoded(sample());
    auto noPages = json::parse(good);
    noPages.erase("favoritePages");
    // The text stays valid JSON and one value has the wrong type, a string where a boolean
    // belongs, so this row fails if the loader skips bad items and keeps the rest.
    auto badItem = json::parse(good);
    badItem["bundles"]["1"]["items"][0]["playable"] = "yes";
    struct Row {
        const char* name;
        std::string text;
        DiscoveryContext asked;
    };
    const Row rows[] = {
        {"not JSON", "{\"context\":", context},
        {"missing favoritePages", json::dump(noPages), context},
        {"one bad item deep inside", json::dump(badItem), context},
        {"another storefront", good, DiscoveryContext{context.account, "de", context.language}},
        {"another account", good, DiscoveryContext{std::string(64, 'b'), context.storefront, context.language}},
        {"another language", good, DiscoveryContext{context.account, context.storefront, "de_DE"}},
        {"an array", "[]", context},
    };
    for (const auto& row : rows) {
        test::ScratchFolder::write(file(), row.text);
        const auto loaded = store.load(row.asked);
        EXPECT_EQ(encoded(loaded), encoded(DiscoveryCache(row.asked))) << row.name;
        // The file stays until a save replaces it.
        EXPECT_EQ(test::ScratchFolder::read(file()), row.text) << row.name;
    }
}

TEST_F(DiscoveryCacheStoreTest, ReadsUpToTwoMebibytes) {
    std::string text = encoded(sample());
    // Trailing spaces leave the JSON valid, so size alone separates the two loads: maximumBytes is
    // still read, one byte more is not. size must not be below text.size(), since the unsigned
    // subtraction would wrap.
    const auto padded = [&](std::size_t size) { return text + std::string(size - text.size(), ' '); };
    test::ScratchFolder::write(file(), padded(DiscoveryCacheStore::maximumBytes));
    EXPECT_EQ(store.load(context).favoritePages, 1);
    test::ScratchFolder::write(file(), padded(DiscoveryCacheStore::maximumBytes + 1));
    EXPECT_EQ(store.load(context).favoritePages, 0);
}

TEST_F(DiscoveryCacheStoreTest, OptionalKeysMayBeMissing) {
    auto cache = sample();
    cache.favoritesNext.reset();
    cache.favoritesFetchedAt.reset();
    cache.bundles["1"].items[0].contentDate.reset();
    // An empty optional leaves its key out of the text instead of writing null, so loading has to
    // take a missing key as no value.
    const std::string text = encoded(cache);
    EXPECT_EQ(text.find("favoritesNext"), std::string::npos);
    EXPECT_EQ(text.find("contentDate"), std::string::npos);
    test::ScratchFolder::write(file(), text);
    const auto loaded = store.load(context);
    EXPECT_FALSE(loaded.favoritesNext);
    EXPECT_FALSE(loaded.favoritesFetchedAt);
    EXPECT_EQ(loaded.bundles.at("1"), cache.bundles.at("1"));
}

TEST_F(DiscoveryCacheStoreTest, AnOversizedCacheIsNotWrittenAndTheOldFileStays) {
    store.save(sample());
    const std::string before = test::ScratchFolder::read(file());
    auto huge = sample();
    // Each artist carries the 1200-digit id twice, in its id and in its name, so 2000 of them come
    // to at least 2000 * 2400 = 4,800,000 bytes, well over two mebibytes (2,097,152).
    huge.favorites.assign(2000, artist(std::string(1200, '7')));
    try {
        store.save(huge);
        FAIL() << "saved";
    } catch (const DiscoveryCatalogError& error) {
        EXPECT_EQ(error.errorCase(), DiscoveryCatalogError::Case::invalidResponse);
    }
    EXPECT_EQ(test::ScratchFolder::read(file()), before);
}

TEST_F(DiscoveryCacheStoreTest, DisabledStoreRemovalAndClose) {
    const DiscoveryCacheStore disabled(true, folder.path());
    EXPECT_FALSE(disabled.url());
    disabled.save(sample());
    disabled.remove();
    EXPECT_EQ(disabled.load(context).favoritePages, 0);
    EXPECT_TRUE(folder.listing().empty());

    store.remove();
    store.save(sample());
    EXPECT_TRUE(std::filesystem::exists(file()));
    store.remove();
    EXPECT_FALSE(std::filesystem::exists(file()));

    // After the close a save writes nothing and says so.
    EXPECT_TRUE(store.close(std::nullopt));
    EXPECT_THROW(store.save(sample()), platform::LatestFileWriter::Abandoned);
    // 0 is what stage() hands back once the store is closed, and waiting on it throws as the save
    // does.
    EXPECT_EQ(store.stage(sample()), 0u);
    EXPECT_THROW(store.waitFor(0), platform::LatestFileWriter::Abandoned);
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST(DiscoveryCachePrune, BoundsEveryList) {
    DiscoveryCache cache(context);
    for (int i = 0; i < 73; ++i) cache.bundles[std::to_string(i)] = bundle(std::to_string(i), 1000 + i);
    cache.bundles["0"].fetchedAt = Date(1);  // the oldest
    for (int i = 0; i < 4001; ++i) cache.rootFetchedAt[std::to_string(i)] = Date(10 + i);
    // Ids run down from 2001 to 1, so the checks below show that the first 2000 entries in list
    // order stay: 2001 to 2. Ordering by id would put another artist in front.
    for (int i = 0; i < 2001; ++i) cache.favorites.push_back(artist(std::to_string(2001 - i)));
    cache.pendingFavorites = cache.favorites;
    // Dates 0 to 240 rise with the index. The result is newest first, so entry 240 leads and entry
    // 0, the oldest, is the one cut.
    for (int i = 0; i < 241; ++i) cache.exposures.push_back(DiscoveryExposure{"album:" + std::to_string(i), Date(i)});
    cache.prune();
    EXPECT_EQ(cache.bundles.size(), 72u);
    EXPECT_FALSE(cache.bundles.contains("0"));
    EXPECT_EQ(cache.rootFetchedAt.size(), 4000u);
    EXPECT_FALSE(cache.rootFetchedAt.contains("0"));
    EXPECT_EQ(cache.favorites.size(), 2000u);
    EXPECT_EQ(cache.favorites.front(), artist("2001"));
    EXPECT_EQ(cache.pendingFavorites.back(), artist("2"));
    EXPECT_EQ(cache.exposures.size(), 240u);
    EXPECT_EQ(cache.exposures.front().identity, "album:240");
    EXPECT_EQ(cache.exposures.back().identity, "album:1");
}

TEST(DiscoveryCachePrune, KeepsSmallListsAndDropsMisfiledBundles) {
    DiscoveryCache cache(context);
    for (int i = 0; i < 10; ++i) cache.bundles[std::to_string(i)] = bundle(std::to_string(i), i);
    // The key is "x" but the artist inside is 99, and a bundle has to be filed under its own
    // artist's id. With 11 bundles the limit of 72 plays no part.
    cache.bundles["x"] = bundle("99", 50);
    for (int i = 0; i < 4000; ++i) cache.rootFetchedAt[std::to_string(i)] = Date(i);
    // Dates 1, 3, 1, 2 sort newest first to b, d and then a, c: the tie at 1 keeps its earlier
    // order.
    cache.exposures = {{"a", Date(1)}, {"b", Date(3)}, {"c", Date(1)}, {"d", Date(2)}};
    cache.prune();
    EXPECT_EQ(cache.bundles.size(), 10u);
    EXPECT_FALSE(cache.bundles.contains("x"));
    EXPECT_EQ(cache.rootFetchedAt.size(), 4000u);
    std::string order;
    for (const auto& exposure : cache.exposures) order += exposure.identity;
    EXPECT_EQ(order, "bdac");
}

}  // namespace
}  // namespace discovery_cache_store_test
}  // namespace lorvane
