// The built-in curator seeds: their pages by query and offset, and the items of a labels answer.
#include <gtest/gtest.h>

#include "LorvaneCore/explore/CatalogCuratorSeed.h"

namespace lorvane {
namespace curator_seed_test {
namespace {

// Checks the built-in seed list: its size, one fixed entry, its pages and the search by name. A
// page pairs the seeds with a flag that says whether more follow, and the same seeds are then
// matched against a web answer, where their order and not the answer's decides the order of the
// items.
std::vector<std::string> ids(const std::vector<CatalogCuratorSeed>& seeds) {
    std::vector<std::string> result;
    for (const auto& seed : seeds) result.push_back(seed.id);
    return result;
}

TEST(CuratorSeedTest, ThirtySevenSeedsWithAFixedNameForTheTwentyThird) {
    ASSERT_EQ(CatalogCuratorSeed::all().size(), 37u);
    EXPECT_EQ(CatalogCuratorSeed::all()[22].id, "1697427390");
    EXPECT_EQ(CatalogCuratorSeed::all()[22].name, "DJ Mix Sessions");
}

TEST(CuratorSeedTest, PagesOfTwentyFiveByOffset) {
    struct Case {
        std::int64_t offset;
        std::size_t first;
        std::size_t count;
        bool more;
    } cases[] = {{0, 0, 25, true}, {12, 12, 25, false}, {-4, 0, 25, true}, {40, 37, 0, false}};
    // With 37 seeds, offset 12 covers 12 to 36, exactly 25, so nothing follows. A negative offset
    // counts as 0, and one past the end gives an empty page.
    for (const auto& c : cases) {
        const auto [seeds, more] = CatalogCuratorSeed::page("", c.offset);
        EXPECT_EQ(seeds.size(), c.count) << c.offset;
        EXPECT_EQ(more, c.more) << c.offset;
        // Calling front on an empty vector is undefined, so the page past the end is checked by
        // its count alone.
        if (!seeds.empty()) {
            EXPECT_EQ(seeds.front(), CatalogCuratorSeed::all()[c.first]) << c.offset;
        }
    }
}

TEST(CuratorSeedTest, TheQueryIgnoresCaseAndDiacritics) {
    EXPECT_EQ(ids(CatalogCuratorSeed::page("cafe", 0).first), (std::vector<std::string>{"1607172064", "1576455458"}));
    // Spaces around the query are trimmed. The loop below would pass on an empty result, so the
    // count after it matters.
    const auto mixes = CatalogCuratorSeed::page(" MIXES ", 0).first;
    for (const auto& seed : mixes) EXPECT_NE(seed.name.find("Mixes"), std::string::npos) << seed.name;
    EXPECT_EQ(mixes.size(), 18u);
    EXPECT_TRUE(CatalogCuratorSeed::page("nothing like it", 0).first.empty());
}

TEST(CuratorSeedTest, ALabelsAnswerGivesItemsInSeedOrder) {
    const auto seeds = CatalogCuratorSeed::page("", 0).first;
    std::vector<CatalogExploreRESTPage::Entry> entries;
    // The comparison happens before the decrement, so the body sees 24 down to 1. The entries
    // arrive in reverse order and seed 0 is left out.
    for (std::size_t i = seeds.size(); i-- > 1;) {
        entries.push_back({seeds[i].id, "apple-curators", {"Title " + seeds[i].id, std::nullopt, std::nullopt, std::nullopt}});
    }
    // Seed 0 comes with the other curator type and is passed over, which leaves 25 - 1 = 24 items.
    entries.push_back({seeds[0].id, "curators", {"Not an Apple curator", std::nullopt, std::nullopt, std::nullopt}});
    const auto items = CatalogCuratorSeed::items(entries, seeds, ArtworkTrust{});
    ASSERT_EQ(items.size(), 24u);
    EXPECT_EQ(items.front().id, seeds[1].id);
    EXPECT_EQ(items.front().title, "Title " + seeds[1].id);
    EXPECT_EQ(items.back().id, seeds[24].id);
}

}  // namespace
}  // namespace curator_seed_test
}  // namespace lorvane
