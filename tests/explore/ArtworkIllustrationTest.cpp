// The illustration of Explore items: at most 25 lookups, three at a time, untrusted covers
// dropped, and only held or refused-for-now lookups reported as left out.
#include <map>

#include <gtest/gtest.h>

#include "Lorvane/catalog/ExploreArtworkEnrichment.h"
#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneCore/access/AppleTraffic.h"
#include "LorvaneCore/access/MusicDataRequestError.h"
#include "LorvaneCore/catalog/CatalogError.h"
#include "LorvaneCore/explore/CatalogExploreItems.h"
#include "LorvaneCore/explore/ExploreCharts.h"

namespace lorvane::testing {
namespace artwork_illustration_test {
namespace {

using namespace std::chrono_literals;

// Runs the illustration of Explore items on a manual executor and clock, with a scripted lookup in
// place of the catalog. The items come from genres(), whose ids are their indexes and which carry
// no cover, and go through illustrate(), which moves the clock until the result is there. The
// lookup notes each id it is asked for and the greatest number in flight, and it throws for an id
// that a test has put into failures beforehand. These records belong to the fixture, so they carry
// over when one test calls illustrate() several times.
std::vector<CatalogExploreItem> genres(std::size_t count) {
    std::vector<CatalogExploreItem> items;
    for (std::size_t i = 0; i < count; ++i) {
        items.push_back({std::to_string(i), CatalogExploreItem::Kind::genre, "G" + std::to_string(i), std::nullopt});
    }
    return items;
}

class ArtworkIllustrationTest : public ::testing::Test {
protected:
    ExploreArtworkEnrichment::Illustration illustrate(std::vector<CatalogExploreItem> items) {
        ExploreArtworkEnrichment::Lookup lookup = [this](CatalogExploreItem item) -> async::Task<std::optional<URL>> {
            ++inFlight;
            mostInFlight = std::max(mostInFlight, inFlight);
            looked.push_back(item.id);
            // The sleep keeps each lookup open for a second of the manual clock. Without it a
            // lookup would end before the next began, and mostInFlight could not tell three at a
            // time from one.
            co_await clock.sleep(1s);
            --inFlight;
            if (const auto failure = failures.find(item.id); failure != failures.end()) std::rethrow_exception(failure->second);
            // Item 2 alone gets a plain http address on the same host, the cover that the trust
            // check has to drop.
            co_return URL::make(item.id == "2" ? "http://is1.mzstatic.com/x.jpg" : "https://is1.mzstatic.com/" + item.id + ".jpg");
        };
        auto body = [items, lookup]() { return ExploreArtworkEnrichment::illustrate(items, lookup, ArtworkTrust{}); };
        auto handle = async::spawn(executor, body);
        executor.runUntilIdle();
        // 24 lookups in threes need 8 seconds, well within the 40 steps; the bound ends the loop
        // if the task never finishes.
        for (int i = 0; i < 40 && !handle.isFinished(); ++i) clock.advance(1s);
        return handle.get();
    }

    async::ManualExecutor executor;
    async::ManualClock clock{executor};
    int inFlight = 0;
    int mostInFlight = 0;
    std::vector<std::string> looked;
    std::map<std::string, std::exception_ptr> failures;
};

TEST_F(ArtworkIllustrationTest, TheFirstTwentyFiveWithoutCoversAreLookedUpThreeAtATime) {
    auto items = genres(30);
    items[4].artworkURL = URL::make("https://is1.mzstatic.com/kept.jpg");
    const auto illustration = illustrate(items);
    // Items 0 to 24 are considered and item 4 already has its cover, so 24 are looked up; item 25
    // does not move up into the free place.
    EXPECT_EQ(looked.size(), 24u);
    EXPECT_EQ(mostInFlight, 3);
    EXPECT_EQ(illustration.items[4].artworkURL->absoluteString(), "https://is1.mzstatic.com/kept.jpg");
    EXPECT_EQ(illustration.items[0].artworkURL->absoluteString(), "https://is1.mzstatic.com/0.jpg");
    EXPECT_FALSE(illustration.items[2].artworkURL);
    for (std::size_t i = 25; i < 30; ++i) EXPECT_FALSE(illustration.items[i].artworkURL) << i;
    EXPECT_FALSE(illustration.leftOutForWait);
}

TEST_F(ArtworkIllustrationTest, OnlyHeldOrRefusedForNowLookupsAreLeftOutForAWait) {
    struct Case {
        std::exception_ptr failure;
        bool leftOut;
    } cases[] = {
        {std::make_exception_ptr(AppleTraffic::Holding()), true},
        {std::make_exception_ptr(MusicDataRequestError(429, 0, "", std::nullopt)), true},
        {std::make_exception_ptr(MusicDataRequestError(503, 0, "", std::nullopt)), true},
        {std::make_exception_ptr(MusicDataRequestError(404, 0, "", std::nullopt)), false},
        {std::make_exception_ptr(MusicDataRequestError(501, 0, "", std::nullopt)), false},
        {std::make_exception_ptr(CatalogError(CatalogError::Case::resourceUnavailable)), false},
    };
    for (const auto& c : cases) {
        // The map is replaced each round, so only item 1 fails and item 0 must still get its
        // cover. The cover of item 1 is missing in every case; what differs is the flag, set for
        // 503 but not for 501.
        failures = {{"1", c.failure}};
        const auto illustration = illustrate(genres(3));
        EXPECT_EQ(illustration.leftOutForWait, c.leftOut);
        EXPECT_FALSE(illustration.items[1].artworkURL);
        EXPECT_TRUE(illustration.items[0].artworkURL);
    }
}

TEST(ExploreBuiltInsTest, TheDJMixesCuratorAndChartResources) {
    const auto& curator = CatalogExploreItems::djMixesCurator();
    EXPECT_EQ(curator.id, "1441811365");
    EXPECT_EQ(curator.kind, CatalogExploreItem::Kind::appleCurator);
    EXPECT_EQ(curator.title, "Apple Music DJ Mixes");
    const auto a = MusicResource{.id = ResourceID{"a", ResourceKind::album, ResourceOrigin::catalog}};
    const auto b = MusicResource{.id = ResourceID{"b", ResourceKind::album, ResourceOrigin::catalog}};
    // The merge joins the two lists in order and keeps repeats.
    EXPECT_EQ(ExploreCharts::merge({a, b}, {b, a}), (std::vector<MusicResource>{a, b, b, a}));
}

}  // namespace
}  // namespace artwork_illustration_test
}  // namespace lorvane::testing
