// The sample discovery catalog's answers and variants, and the discovery preparation of the
// "discoveries" scenes over the sample model.
#include <gtest/gtest.h>

#include "Lorvane/snapshot/SnapshotDiscoveries.h"
#include "Lorvane/snapshot/SnapshotDiscoveryCatalog.h"
#include "SnapshotFixture.h"

namespace lorvane::testing {
namespace snapshot_discovery_test {
namespace {

using namespace std::chrono_literals;

// The parts of a bundle the tests compare, flattened to names and day offsets, so one EXPECT_EQ
// covers a whole bundle.
struct BundleFacts {
    std::string artist{};
    std::vector<std::string> titles{};
    std::vector<std::optional<double>> daysBefore{};
    std::vector<std::string> related{};

    // The day offsets are compared exactly as doubles, which works because the expected ones are
    // whole days.
    bool operator==(const BundleFacts&) const = default;
};

// GoogleTest finds this function through argument-dependent lookup when a comparison fails, so it
// must stay in the same namespace as BundleFacts.
void PrintTo(const BundleFacts& facts, std::ostream* out) {
    *out << facts.artist << " " << ::testing::PrintToString(facts.titles) << " "
         << ::testing::PrintToString(facts.related);
}

// Offsets count back from the reference date: a release one day earlier gives 86400 / 86400 = 1.0,
// and one on the date itself gives 0. An undated item adds nullopt rather than being skipped, so
// titles and daysBefore stay aligned by index.
BundleFacts facts(const DiscoveryArtistBundle& bundle) {
    BundleFacts found{.artist = bundle.artist.title};
    for (const DiscoveryCatalogItem& item : bundle.items) {
        found.titles.push_back(item.resource.title);
        found.daysBefore.push_back(item.contentDate ? std::optional(SnapshotSampleData::referenceDate.timeIntervalSince(
                                                                        *item.contentDate) / 86400)
                                                    : std::nullopt);
    }
    for (const MusicResource& artist : bundle.related) found.related.push_back(artist.title);
    return found;
}

class SnapshotDiscoveryTest : public SnapshotFixture {
protected:
    // Spawns the task and drives the manual executor and clock until it finishes. The default 200
    // steps of 100 ms cover at most 20 seconds of manual time, less than the thirty seconds a
    // held-back bundle takes, so the test of those bundles moves the clock itself.
    template <class T>
    T await(async::Task<T> task) {
        auto handle = async::spawn(executor, std::move(task));
        drive([&] { return handle.isFinished(); });
        return handle.get();
    }
    // Runs queued work, moving the clock a tenth of a second at a time while something waits.
    void drive(const std::function<bool()>& done, int steps = 200) {
        // Work is run and checked before the clock moves, so a task that does not wait finishes
        // with no time passed.
        for (int i = 0; i < steps && !done(); ++i) {
            executor.runUntilIdle();
            if (done()) break;
            clock.advance(100ms);
        }
        // Lets work woken by the last clock step, or queued as the condition came true, run before
        // the caller looks at the models.
        executor.runUntilIdle();
    }
    // Reduces the flags to the bare scene name: "--scene=discoveries" becomes "discoveries", while
    // no flags, or flags without that prefix, become an empty string.
    std::string launch(const std::vector<std::string>& flags) { return sceneOf(flags); }
};

TEST_F(SnapshotDiscoveryTest, BundlesWithoutASceneArgument) {
    const std::optional<double> dayBefore = 1.0, reference = 0.0, none;
    // Offsets are in days before the reference date, and none marks an item without a date. Bundle
    // 3001 carries the name of artist 1001 over the same two albums as 2002.
    const std::pair<const char*, BundleFacts> cases[] = {
        {"1001", {"Studio North", {"First Light", "Northern Lights"}, {dayBefore, reference}, {"Evening Lines"}}},
        {"1002", {"Soft Signal", {"Open Horizon"}, {dayBefore}, {}}},
        {"1003", {"Night Shapes", {"Blue Hours"}, {none}, {}}},
        {"2001", {"Evening Lines", {"Afterglow", "Distant Places", "Morning Tide"}, {dayBefore, none, reference}, {}}},
        {"2002", {"Tides", {"Afterglow", "Distant Places"}, {dayBefore, none}, {}}},
        {"3001", {"Studio North", {"Afterglow", "Distant Places"}, {dayBefore, none}, {}}},
    };
    for (const auto& [id, expected] : cases) {
        const DiscoveryArtistBundle bundle = SnapshotDiscoveryCatalog::bundle(id, launch({}));
        EXPECT_EQ(facts(bundle), expected) << id;
        EXPECT_EQ(bundle.fetchedAt, SnapshotSampleData::referenceDate);
        EXPECT_EQ(bundle.items.front().resource.id.rawValue, "album-" + std::string(id) + "-0");
        EXPECT_EQ(bundle.items.front().resource.subtitle, expected.artist);
        // Also holds for 1003, whose first item has no date: both sides must then be empty.
        EXPECT_EQ(bundle.items.front().resource.releaseDate, bundle.items.front().contentDate);
    }
    // The bundle asked for as 3001 answers with artist 1001, so the ID requested and the ID inside
    // a bundle can differ.
    EXPECT_EQ(SnapshotDiscoveryCatalog::bundle("3001", launch({})).artist.id.rawValue, "1001");
    EXPECT_EQ(SnapshotDiscoveryCatalog::bundle("2001", launch({})).items[2].resource.id,
              (ResourceID{"playlist-2001", ResourceKind::playlist, ResourceOrigin::catalog}));
}

TEST_F(SnapshotDiscoveryTest, SceneArgumentsChangeTheirBundlesOnly) {
    auto titles = [&](const char* id, const std::string& argument) {
        return facts(SnapshotDiscoveryCatalog::bundle(id, launch({argument}))).titles;
    };
    auto related = [&](const char* id, const std::string& argument) {
        return facts(SnapshotDiscoveryCatalog::bundle(id, launch({argument}))).related;
    };
    using Texts = std::vector<std::string>;
    // The scene takes "Distant Places" out of 2001 and, as the next line shows, leaves 2002 as it
    // was.
    EXPECT_EQ(titles("2001", "--scene=discoveries-single"), (Texts{"Afterglow", "Morning Tide"}));
    EXPECT_EQ(titles("2002", "--scene=discoveries-single"), (Texts{"Afterglow", "Distant Places"}));
    EXPECT_EQ(titles("1002", "--scene=discoveries-related-playlist"), (Texts{"Open Horizon", "Morning Tide"}));
    EXPECT_EQ(SnapshotDiscoveryCatalog::bundle("1002", launch({"--scene=discoveries-related-playlist"})).items[1].resource.id.rawValue,
              "playlist-1002");
    // Without a scene 2001 has no related artists; this scene adds one, and the next removes the
    // one that 1001 normally has.
    EXPECT_EQ(related("2001", "--scene=discoveries-many"), (Texts{"Tides"}));
    EXPECT_EQ(related("1001", "--scene=discoveries-no-connections"), Texts{});
    // Only whole arguments count: a longer argument or a bare scene name changes nothing.
    EXPECT_EQ(titles("2001", "--scene=discoveries-single-x"), (Texts{"Afterglow", "Distant Places", "Morning Tide"}));
    // Without the prefix launch() returns an empty string, so this is the same as naming no scene.
    EXPECT_EQ(titles("2001", "discoveries-single"), (Texts{"Afterglow", "Distant Places", "Morning Tide"}));
    EXPECT_EQ(related("1001", "--scene=discoveries-no-connections-x"), (Texts{"Evening Lines"}));
}

TEST_F(SnapshotDiscoveryTest, ContextAndFavouritesAreFixed) {
    SnapshotDiscoveryCatalog catalog(launch({}), clock);
    const DiscoveryContext context = await(catalog.context());
    EXPECT_EQ(context, (DiscoveryContext{.account = "synthetic", .storefront = "br", .language = "en"}));
    // The page is the same with and without a cursor, and its own next is empty, so a caller that
    // follows pages stops after the first.
    for (const std::optional<URL>& next : {std::optional<URL>(), URL::make("https://example.com/next")}) {
        const DiscoveryFavoritePage page = await(catalog.favoritePage(next));
        ASSERT_EQ(page.artists.size(), 1u);
        EXPECT_EQ(page.artists[0].id.rawValue, "1003");
        EXPECT_FALSE(page.next);
        EXPECT_EQ(page.scanned, 0);
    }
}

TEST_F(SnapshotDiscoveryTest, HeldBackBundlesWaitThirtySeconds) {
    struct Case {
        const char* argument;
        const char* artist;
        bool held;
    };
    // The updating scene appears twice because it holds one artist and lets another through; the
    // last row shows that the artist it holds is answered at once in a different scene.
    const Case cases[] = {
        {"--scene=discoveries-loading", "1001", true},
        {"--scene=discoveries-updating", "3001", true},
        {"--scene=discoveries-updating", "1001", false},
        {"--scene=discoveries-single", "3001", false},
    };
    for (const Case& c : cases) {
        SnapshotDiscoveryCatalog catalog(launch({c.argument}), clock);
        auto handle = async::spawn(executor, catalog.artistBundle(c.artist));
        executor.runUntilIdle();
        // No time has passed yet, so a bundle that is not held must already be finished here. The
        // held ones must still be waiting now and after 29 seconds, and finish on the thirtieth.
        EXPECT_EQ(!handle.isFinished(), c.held) << c.argument << " " << c.artist;
        clock.advance(29s);
        executor.runUntilIdle();
        EXPECT_EQ(!handle.isFinished(), c.held) << c.argument << " " << c.artist;
        clock.advance(1s);
        executor.runUntilIdle();
        EXPECT_TRUE(handle.isFinished());
    }
}

TEST_F(SnapshotDiscoveryTest, PreparationPinsTwoArtistsAndWaitsForDiscovery) {
    auto application = makeSample({"--scene=discoveries"});
    SnapshotModel& model = application->model();
    // The scene is passed twice: once to build the application above and once to the preparation
    // itself.
    await(SnapshotDiscoveries::prepare(model, launch({"--scene=discoveries"})));
    const auto& pins = model.userData.snapshot().pins;
    ASSERT_EQ(pins.size(), 2u);
    EXPECT_EQ(pins[0].resource.title, "Studio North");
    EXPECT_EQ(pins[1].resource.title, "Soft Signal");
    // Pins carry the sample's reference date and not the fixture's wall clock, which runs two
    // months later.
    EXPECT_EQ(pins[0].pinnedAt, SnapshotSampleData::referenceDate);
    EXPECT_EQ(model.userData.snapshot().library.size(), 6u);
    EXPECT_FALSE(model.discoveries.isRunning());
    EXPECT_FALSE(model.discoveries.suggestions().empty());
}

TEST_F(SnapshotDiscoveryTest, LoadingSceneIsCapturedWhileDiscoveryStillLoads) {
    const auto arguments = launch({"--scene=discoveries-loading"});
    auto application = makeSample({"--scene=discoveries-loading"});
    auto handle = async::spawn(executor, SnapshotDiscoveries::prepare(application->model(), arguments));
    // The clock is left alone, so the preparation has to finish without waiting, and the bundle
    // this scene holds back cannot have arrived when isRunning is checked.
    executor.runUntilIdle();
    EXPECT_TRUE(handle.isFinished());
    EXPECT_TRUE(application->model().discoveries.isRunning());
}

TEST_F(SnapshotDiscoveryTest, UpdatingSceneAddsAPendingArtistAfterTheFirstPass) {
    const auto arguments = launch({"--scene=discoveries-updating"});
    auto application = makeSample({"--scene=discoveries-updating"});
    SnapshotModel& model = application->model();
    // await() moves the clock by at most 20 seconds, so the bundle held for thirty is still
    // outstanding when the preparation returns. That is how suggestions from the first pass and a
    // running discovery can be seen together.
    await(SnapshotDiscoveries::prepare(model, arguments));
    ASSERT_EQ(model.userData.snapshot().pins.size(), 3u);
    EXPECT_EQ(model.userData.snapshot().pins[2].resource.title, "Pending artist");
    EXPECT_FALSE(model.discoveries.suggestions().empty());
    EXPECT_TRUE(model.discoveries.isRunning());
}

}  // namespace
}  // namespace snapshot_discovery_test
}  // namespace lorvane::testing
