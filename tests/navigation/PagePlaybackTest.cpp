// Queues built from the open page.
#include "NavigationDoubles.h"

namespace lorvane::testing {
namespace page_playback_test {
namespace {

// Builds play queues from the songs on the open page and checks what reaches the playback double.
// The page supplies the rows, the double supplies the excluded songs and whether playing is
// possible, and it records queues, shuffled queues, stations and explanations. These records grow
// through a test, so later checks count on top of earlier steps.
class PagePlaybackTest : public NavigationTest {
protected:
    // Reduces a queue to its song identifiers in order, because entry identifiers can be new for
    // each queue and cannot be listed in advance.
    static std::vector<std::string> queued(const QueueState& queue) {
        std::vector<std::string> ids;
        for (const auto& entry : queue.entries) ids.push_back(entry.track.id.rawValue);
        return ids;
    }
    PagePlayback& pages = navigation.pagePlayback();
};

TEST_F(PagePlaybackTest, TheQueueStartsAtTheChosenSongAndFiltersOnlyTheLaterOnes) {
    struct Case {
        std::string chosen;
        std::vector<std::string> excluded;
        std::vector<std::string> expected;
    };
    // Starting at 3 with 4 excluded gives 3 and 5. Excluding 3 itself changes nothing, since the
    // chosen song always stays, and a song that is not on the page is queued alone.
    const Case cases[] = {
        {"3", {"4"}, {"3", "5"}},
        {"3", {"3"}, {"3", "4", "5"}},
        {"elsewhere", {}, {"elsewhere"}},
    };
    page.setTracks({song("1"), song("2"), song("3"), song("4"), song("5")});
    page.setCurrentResource(resource("al", ResourceKind::album));
    for (const Case& c : cases) {
        playback.excludedIDs = c.excluded;
        const QueueState queue = pages.queue(song(c.chosen));
        EXPECT_EQ(queued(queue), c.expected) << c.chosen;
        // Songs before the chosen one are left out of the queue, so the current entry is its
        // first.
        EXPECT_EQ(queue.currentEntryID, queue.entries.front().id);
        EXPECT_EQ(queue.revision, 0);
    }
    // The same song twice: the first occurrence is the one chosen.
    playback.excludedIDs.clear();
    page.setTracks({song("1"), song("2"), song("1")});
    // Starting from the second occurrence would have given a queue of just one song.
    EXPECT_EQ(queued(pages.queue(song("1"))), (std::vector<std::string>{"1", "2", "1"}));
}

TEST_F(PagePlaybackTest, OnALocalPlaylistPageTheEntriesKeepTheirIdentifiers) {
    const UUID mixID = UUID::random();
    const LocalPlaylist mix = playlist(mixID, {song("x"), song("y")});
    userData.snapshotValue.playlists = {mix};
    navigation.openPlaylist(mixID);
    // Whole entries are compared, identifiers included, so the queue must reuse the saved ones.
    EXPECT_EQ(pages.queue(song("x")).entries, mix.entries);
    page.setTracks({song("x"), song("y")});
    page.setCurrentPlaylistID(std::nullopt);
    // Without a local playlist the same rows get new entry identifiers on each call, so two calls
    // in a row disagree.
    EXPECT_NE(pages.queue(song("x")).entries[0].id, pages.queue(song("x")).entries[0].id);
}

TEST_F(PagePlaybackTest, PlayingTheWholePage) {
    page.setTracks({song("1"), song("2")});
    // Every song of the page is excluded, which leaves nothing to queue, and no empty queue is
    // handed over.
    playback.excludedIDs = {"1", "2"};
    finish([&] { return pages.playResource(true); });
    EXPECT_TRUE(playback.shuffledQueues.empty());

    playback.excludedIDs = {"1"};
    finish([&] { return pages.playResource(false); });
    ASSERT_EQ(playback.shuffledQueues.size(), 1u);
    EXPECT_EQ(queued(playback.shuffledQueues[0]), std::vector<std::string>{"2"});

    playback.playable = false;
    finish([&] { return pages.playResource(false); });
    finish([&] { return pages.playFromStart(); });
    EXPECT_EQ(playback.explanations, 1);  // home has no songs: nothing to explain
    // Still the one queue from the step before: a refused play adds none.
    EXPECT_EQ(playback.shuffledQueues.size(), 1u);
    EXPECT_TRUE(playback.queues.empty());
}

TEST_F(PagePlaybackTest, PlayingFromStartOnHomeUsesTheHomeSongs) {
    // The page itself has no tracks here; the liked song in the user data is what home plays.
    userData.snapshotValue.preferences = {preference(song("fav"), TrackAffinity::liked, Date(1))};
    finish([&] { return pages.playFromStart(); });
    ASSERT_EQ(playback.queues.size(), 1u);
    EXPECT_EQ(queued(playback.queues[0]), std::vector<std::string>{"fav"});
}

TEST_F(PagePlaybackTest, OccurrencesAndStations) {
    page.setCurrentResource(resource("pl", ResourceKind::playlist));
    page.setTracks({song("x"), song("y"), song("x")});
    // Song x is on the page twice, so rows are told apart by occurrence identifier and not by
    // song.
    const auto occurrences = navigation.list().trackOccurrences();
    finish([&] { return pages.playOccurrences(occurrences[1].id); });
    ASSERT_EQ(playback.queues.size(), 1u);
    // The queue starts at the chosen row, y, and its entry keeps the identifier of that row.
    EXPECT_EQ(playback.queues[0].entries[0].id, occurrences[1].id);
    EXPECT_EQ(queued(playback.queues[0]), (std::vector<std::string>{"y", "x"}));
    // An identifier that belongs to no row adds no queue.
    finish([&] { return pages.playOccurrences(UUID::random()); });
    EXPECT_EQ(playback.queues.size(), 1u);

    // No detail is set yet, so this call plays no station; the list below holds just the one from
    // the second call.
    finish([&] { return pages.playResourceDetail(); });
    page.setResourceDetail(CatalogDetail{.resource = *page.currentResource(),
                                         .station = resource("st", ResourceKind::station)});
    finish([&] { return pages.playResourceDetail(); });
    EXPECT_EQ(playback.stations, std::vector<std::string>{"st"});
}

}  // namespace
}  // namespace page_playback_test
}  // namespace lorvane::testing
