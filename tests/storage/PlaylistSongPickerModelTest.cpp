// The song picker over a fake catalog: library pages, the debounce of catalog searches, catalog
// pages that repeat or run dry, answers for superseded searches, and the selection limit.
#include <gtest/gtest.h>

#include <map>

#include "LorvaneAsync/ManualClock.h"
#include "LorvaneAsync/ManualExecutor.h"
#include "Lorvane/storage/PlaylistSongPickerModel.h"
#include "StoreTestSupport.h"

namespace lorvane::test {
namespace playlist_song_picker_model_test {
namespace {

using namespace std::chrono_literals;
using Source = PlaylistSongPickerModel::Source;

// The picker shows its description as the error message, which the superseded search test compares
// word for word.
class CatalogRefusal final : public Error {
public:
    std::string description() const override { return "The catalog refused."; }
    std::string domain() const override { return "test.CatalogRefusal"; }
    int code() const override { return 1; }
};

// Answers after 100 ms of the test's clock, from pages set by the test.
class FakeCatalog final : public SongSearchCatalog {
public:
    explicit FakeCatalog(async::ManualClock& clock) : clock_(clock) {}

    async::Task<CatalogResults> searchSongs(std::string query, int offset) override {
        // Recorded before the wait, so a search counts as soon as it starts, answered or not; the
        // entry for "abc" from offset 25 reads "abc@25".
        calls.push_back(query + "@" + std::to_string(offset));
        co_await clock_.sleep(100ms);
        // Read after the wait: the flag's value when the answer falls due decides the outcome, not
        // its value when the search began.
        if (failing) throw CatalogRefusal();
        // An offset the test never set gets a default-made page, because the map's subscript
        // inserts one.
        co_return pages[offset];
    }
    // Counts the request only; a search already waiting on the clock is not stopped here.
    void cancelSongSearches() override { ++cancellations; }

    std::vector<std::string> calls;
    std::map<int, CatalogResults> pages;
    bool failing = false;
    int cancellations = 0;

private:
    async::ManualClock& clock_;
};

// Holds songs `first` to `first + count - 1`. A count of 0 with `hasMore` true makes a page that
// promises more but brings nothing.
CatalogResults page(int first, int count, bool hasMore) {
    CatalogResults results;
    for (int n = first; n < first + count; ++n) results.tracks.push_back(song(n));
    results.hasMore = hasMore;
    return results;
}

class PickerTest : public ::testing::Test {
protected:
    void run(std::chrono::milliseconds duration) {
        // Lets queued work reach its sleep before time moves, so that its wait is measured from
        // the present moment; the second turn runs what the advance woke.
        executor.runUntilIdle();
        clock.advance(duration);
        executor.runUntilIdle();
    }

    async::ManualExecutor executor;
    async::ManualClock clock{executor};
    FakeCatalog catalog{clock};
    // Declared last because it is built from the three members above, and so it is also destroyed
    // before them.
    PlaylistSongPickerModel picker{catalog, executor, clock};
};

TEST_F(PickerTest, LibrarySongsAreShownFiftyAtATimeAndOnce) {
    std::vector<Track> library;
    for (int n = 0; n < 120; ++n) library.push_back(song(n));
    library.push_back(song(3));
    picker.search("", Source::library, library);
    EXPECT_EQ(picker.results().size(), 50u);
    EXPECT_TRUE(picker.hasMore());
    picker.loadMore();
    EXPECT_EQ(picker.results().size(), 100u);
    picker.loadMore();
    // Of the 121 songs given, the second song 3 is dropped, which leaves a last page of 20.
    EXPECT_EQ(picker.results().size(), 120u);
    EXPECT_FALSE(picker.hasMore());

    picker.search("song 11", Source::library, library);
    EXPECT_EQ(picker.results().size(), 11u);  // 11 and 110 to 119
    picker.search(std::string(201, 'x'), Source::library, library);
    EXPECT_TRUE(picker.results().empty());
    EXPECT_TRUE(catalog.calls.empty());
}

TEST_F(PickerTest, CatalogSearchesWaitForTheLastKeystroke) {
    picker.search("   ", Source::appleMusic, {});
    run(1s);
    EXPECT_TRUE(catalog.calls.empty());
    EXPECT_FALSE(picker.isLoading());

    catalog.pages[0] = page(1, 30, true);
    for (const char* typed : {"a", "ab", "abc"}) {
        picker.search(typed, Source::appleMusic, {});
        run(100ms);
    }
    // Each keystroke starts the wait again. The loop already ran 100 ms after "abc", so this makes
    // 299 ms, and the search goes out at 300.
    run(199ms);
    EXPECT_TRUE(catalog.calls.empty());
    run(1ms);
    EXPECT_EQ(catalog.calls, std::vector<std::string>{"abc@0"});
    EXPECT_TRUE(picker.isLoading());
    run(100ms);
    EXPECT_FALSE(picker.isLoading());
    // The page brought 30 songs but 25 are taken, and the next offset follows the 25.
    EXPECT_EQ(picker.results().size(), 25u);
    EXPECT_EQ(picker.nextOffset(), 25);
    EXPECT_TRUE(picker.hasMore());

    catalog.pages[25] = page(20, 10, true);  // five rows already shown
    picker.loadMore();
    run(100ms);
    EXPECT_EQ(catalog.calls.back(), "abc@25");
    // Songs 1 to 25 are shown, so of 20 to 29 only 26 to 29 are new: 25 + 4 = 29.
    EXPECT_EQ(picker.results().size(), 29u);
    // The offset moves on by a full 25, whatever number of rows came or were new.
    EXPECT_EQ(picker.nextOffset(), 50);

    catalog.pages[50] = page(0, 0, true);
    picker.loadMore();
    run(100ms);
    // An empty page ends the list even though it claims there is more.
    EXPECT_FALSE(picker.hasMore());
}

TEST_F(PickerTest, AFailureOfASupersededSearchChangesNothing) {
    catalog.failing = true;
    picker.search("old", Source::appleMusic, {});
    // 300 ms of debounce and 50 of the 100 ms answer: "old" is still under way when "new" replaces
    // it.
    run(350ms);
    ASSERT_EQ(catalog.calls.size(), 1u);
    catalog.failing = false;
    picker.search("new", Source::appleMusic, {});
    EXPECT_TRUE(picker.isLoading());
    run(100ms);
    EXPECT_EQ(picker.errorMessage(), std::nullopt);
    // The time of the old answer has passed, while "new" is still in its debounce and keeps the
    // picker loading.
    EXPECT_TRUE(picker.isLoading());

    catalog.failing = true;
    // With the 100 ms before, this makes 400: the debounce of "new" and its answer.
    run(300ms);
    EXPECT_EQ(picker.errorMessage(), "The catalog refused.");
    EXPECT_FALSE(picker.isLoading());
    EXPECT_GE(catalog.cancellations, 2);
}

TEST_F(PickerTest, TheSelectionKeepsItsOrderUpToFiveHundredSongs) {
    // The 501st song, number 500, meets a full selection and is left out.
    for (int n = 0; n < 501; ++n) picker.toggle(song(n));
    EXPECT_EQ(picker.selectedTracks().size(), 500u);
    EXPECT_FALSE(picker.selectedIDs().contains(songID(500)));
    // Toggling a selected song removes it, which frees one place; song 500 then joins at the end
    // and song 2 moves up to index 1.
    picker.toggle(song(1));
    picker.toggle(song(500));
    ASSERT_EQ(picker.selectedTracks().size(), 500u);
    EXPECT_EQ(picker.selectedTracks()[0], song(0));
    EXPECT_EQ(picker.selectedTracks()[1], song(2));
    EXPECT_EQ(picker.selectedTracks().back(), song(500));
}

}  // namespace
}  // namespace playlist_song_picker_model_test
}  // namespace lorvane::test
