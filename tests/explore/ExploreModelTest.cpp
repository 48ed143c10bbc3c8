// The Explore page model's own rules over a scripted catalog whose reads take a second: load
// states with and without a saved answer, the slow mark, paging and merging, cancellation, and the
// hand-over of songs to the open page.
#include <map>

#include "navigation/NavigationDoubles.h"
#include "Lorvane/explore/Explore.h"

namespace lorvane::testing {
namespace explore_model_test {
namespace {

// Checks the load states of Explore step by step against a catalog whose answers the test writes
// itself. Each read notes its offset and next reference, sleeps on the test's clock, and then
// throws or returns the page scripted for that offset. A test sets pages, saved and fail first,
// then uses begin() and advance() to look at the states while a read is under way, or finish()
// when only the outcome counts. Songs that Explore has read can also reach the open page of the
// navigation, which the hand-over test compares with Explore's own rows.
class ScriptedExploreCatalog final : public ExploreCatalog {
public:
    explicit ScriptedExploreCatalog(async::ContinuousClock& clock) : clock_(clock) {}

    std::optional<SavedAnswer<CatalogExplorePage>> savedExplore(CatalogExploreSection,
                                                                const std::optional<CatalogExploreItem>&,
                                                                const std::string&) override {
        // The same answer is given whatever the section, item or query, so a test has to reset it
        // before it goes on without one.
        return saved;
    }
    async::Task<CatalogExplorePage> explore(CatalogExploreSection, std::optional<CatalogExploreItem>, std::string,
                                            std::int64_t offset, std::optional<std::string> next) override {
        // Noted before the sleep, so a read that later fails or is cancelled is counted too. A
        // first read without a reference gives "0/-".
        reads.push_back(std::to_string(offset) + "/" + next.value_or("-"));
        co_await clock_.sleep(delay);
        // Looked at after the delay, so the loading or refreshing state can be seen before the
        // failure arrives.
        if (fail) throw ReadFailure();
        // at() throws for an offset that has no page, so a wrong paging step ends in an error and
        // not in an empty page.
        co_return pages.at(offset);
    }
    async::Task<CuratorAlbumDiscoveryPage> curatorAlbumPage(CatalogExploreItem, std::optional<CuratorAlbumCursor>) override {
        co_return CuratorAlbumDiscoveryPage{};
    }
    UUID generation() const override { return generationValue; }
    std::string localeIdentifier() const override { return "en_US"; }

    std::optional<SavedAnswer<CatalogExplorePage>> saved;
    std::map<std::int64_t, CatalogExplorePage> pages;
    std::vector<std::string> reads;
    bool fail = false;
    std::chrono::milliseconds delay = 1s;
    UUID generationValue = UUID::random();

private:
    async::ContinuousClock& clock_;
};

CatalogExplorePage pageOf(std::vector<std::string> songs, bool hasMore, std::optional<std::string> next = std::nullopt) {
    CatalogExplorePage page;
    for (auto& raw : songs) page.tracks.push_back(song(raw));
    page.hasMore = hasMore;
    page.nextReference = std::move(next);
    return page;
}

class ExploreModelTest : public NavigationTest {
protected:
    // Declared before explore, which is built with it: members are made in this order and
    // destroyed in reverse, so the catalog outlives the model.
    ScriptedExploreCatalog exploreCatalog{clock};
    Explore explore{exploreCatalog, navigation, executor, clock};
};

TEST_F(ExploreModelTest, AFirstReadWithoutASavedAnswerLoadsTurnsSlowAndMergesPages) {
    // The second "a" repeats within the page and "b" comes again on the next one. Both are
    // dropped, so the rows go from a, b to a, b, c.
    exploreCatalog.pages[0] = pageOf({"a", "b", "a"}, true, "n1");
    exploreCatalog.pages[20] = pageOf({"b", "c"}, false);
    // The slow mark is expected at 4 seconds, so the read has to last longer; with the usual delay
    // of one second it would be over before that.
    exploreCatalog.delay = 5s;
    auto handle = begin([this]() -> async::Task<void> { co_await explore.loadSection(false); });
    EXPECT_EQ(explore.load(), PageLoad::loading());
    advance(4s);
    EXPECT_EQ(explore.load(), PageLoad::slow());
    advance(1s);
    EXPECT_TRUE(handle.isFinished());
    EXPECT_EQ(explore.load(), PageLoad::ready());
    EXPECT_EQ(rawIDs(explore.tracks()), (std::vector<std::string>{"a", "b"}));
    // Two rows are shown but the offset is 20, which is why the second page is scripted under 20.
    EXPECT_EQ(explore.offset(), 20);

    finish([this]() -> async::Task<void> { co_await explore.loadSection(true); });
    EXPECT_EQ(exploreCatalog.reads.back(), "20/n1");
    EXPECT_EQ(rawIDs(explore.tracks()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(explore.hasMore());
    // Nothing more to read: no read starts and nothing changes.
    const UUID generation = explore.generation();
    finish([this]() -> async::Task<void> { co_await explore.loadSection(true); });
    EXPECT_EQ(exploreCatalog.reads.size(), 2u);
    EXPECT_EQ(explore.generation(), generation);
}

TEST_F(ExploreModelTest, FailuresKeepWhatIsShownByTheLoadStateTheyMeet) {
    // The saved answer is marked as not fresh, so its rows are painted at once and a read still
    // follows.
    exploreCatalog.saved = SavedAnswer<CatalogExplorePage>{pageOf({"s"}, true), false};
    exploreCatalog.fail = true;
    auto handle = begin([this]() -> async::Task<void> { co_await explore.loadSection(false); });
    EXPECT_EQ(explore.load(), PageLoad::refreshing());
    EXPECT_EQ(rawIDs(explore.tracks()), std::vector<std::string>{"s"});
    advance(1s);
    EXPECT_EQ(explore.load(), PageLoad::keptSaved(PageLoad::Reason::offline));
    EXPECT_EQ(rawIDs(explore.tracks()), std::vector<std::string>{"s"});

    // With no saved answer to fall back on, the same failure ends in failed, and the row "s" still
    // shown from the first part is cleared.
    exploreCatalog.saved.reset();
    finish([this]() -> async::Task<void> { co_await explore.loadSection(false); });
    EXPECT_EQ(explore.load(), PageLoad::failed(PageLoad::Reason::offline));
    EXPECT_TRUE(explore.tracks().empty());
}

TEST_F(ExploreModelTest, CancelDuringAMoreReadKeepsTheRows) {
    exploreCatalog.pages[0] = pageOf({"a"}, true);
    exploreCatalog.pages[20] = pageOf({"b"}, false);
    finish([this]() -> async::Task<void> { co_await explore.loadSection(false); });
    auto handle = begin([this]() -> async::Task<void> { co_await explore.loadSection(true); });
    EXPECT_EQ(explore.load(), PageLoad::loadingMore());
    // The state goes back to ready at once, before the second of the read has passed. The page
    // with "b" is then not merged, and hasMore stays true so that it can be asked for again.
    explore.cancel();
    EXPECT_EQ(explore.load(), PageLoad::ready());
    advance(1s);
    EXPECT_TRUE(handle.isFinished());
    EXPECT_EQ(rawIDs(explore.tracks()), std::vector<std::string>{"a"});
    EXPECT_TRUE(explore.hasMore());
}

TEST_F(ExploreModelTest, OpeningHandsTheSongsToTheOpenPageUnlessItLeftMeanwhile) {
    exploreCatalog.pages[0] = pageOf({"a"}, false);
    int willOpen = 0;
    QObject::connect(&explore, &Explore::opening, [&] { ++willOpen; });
    finish([this]() -> async::Task<void> { co_await explore.open(); });
    EXPECT_EQ(willOpen, 1);
    EXPECT_TRUE(explore.isExploring());
    EXPECT_EQ(rawIDs(page.tracks()), std::vector<std::string>{"a"});

    exploreCatalog.pages[0] = pageOf({"z"}, false);
    auto handle = begin([this]() -> async::Task<void> { co_await explore.loadSection(false); });
    // The open page moves on while the read is still asleep. Explore takes "z" for itself, but the
    // page must keep "a", or songs would land on a page that no longer waits for them.
    page.beginNavigation();
    advance(1s);
    EXPECT_EQ(rawIDs(explore.tracks()), std::vector<std::string>{"z"});
    EXPECT_EQ(rawIDs(page.tracks()), std::vector<std::string>{"a"});
}

TEST_F(ExploreModelTest, TheKeysOfTheStateAndOfACuratorsAlbums) {
    // The key is section, id of the selected item and query, joined by colons; parts not set stay
    // empty.
    EXPECT_EQ(explore.stateKey(), "charts::");
    explore.selectSection(CatalogExploreSection::curators);
    explore.setQuery("mix");
    explore.setSelected(CatalogExploreItem{"7", CatalogExploreItem::Kind::curator, "C", std::nullopt});
    EXPECT_EQ(explore.stateKey(), "curators:7:mix");
    const CatalogExploreItem curator{"7", CatalogExploreItem::Kind::curator, "C", std::nullopt};
    // The catalog's generation is part of the key, so the albums get another key when the
    // generation changes.
    EXPECT_EQ(explore.reloadKey(curator), "curator:7:" + exploreCatalog.generationValue.uuidString());
    // This section is selected already, yet selecting it again still clears the query and the
    // item.
    explore.selectSection(CatalogExploreSection::curators);
    EXPECT_EQ(explore.query(), "");
    EXPECT_FALSE(explore.selected());
}

}  // namespace
}  // namespace explore_model_test
}  // namespace lorvane::testing
