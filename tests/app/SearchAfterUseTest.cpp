// The window on a demo library that has seen use (likes, a dislike, a rest, an album played and
// pinned): a catalog search's first result opens and its songs are painted with the user's marks.
#include <gtest/gtest.h>

#include <algorithm>

#include "AppFixture.h"
#include "Lorvane/app/AppWindow.h"
#include "Lorvane/app/MainWindow.h"
#include "Lorvane/tracks/TrackListView.h"
#include "support/WidgetRender.h"

namespace lorvane::testing {
namespace search_after_use_test {
namespace {

class SearchAfterUseTest : public AppFixture {
protected:
    // Marks songs of the library and plays one of its albums for a while, as a user would.
    void use(AppModel& model) {
        using namespace std::chrono_literals;
        const UserSnapshot& snapshot = model.userData().snapshot();
        ASSERT_GE(snapshot.library.size(), 6u);
        std::vector<Track> songs(snapshot.library.begin(), snapshot.library.begin() + 6);
        model.taste().toggleLike(songs[0]);
        model.taste().toggleLike(songs[3]);
        model.taste().toggleDislike(songs[1]);
        model.taste().rest(songs[2]);
        settle([] { return false; });

        const std::string album = songs[4].album;
        std::vector<QueueEntry> entries;
        for (const Track& track : model.userData().snapshot().library) {
            if (track.album == album) entries.push_back(QueueEntry{UUID::random(), track});
        }
        run(model.playback().playQueue(QueueState::playingFrom(entries, 0, [](const Track&) { return true; })));
        for (int second = 0; second < 90; ++second) {
            clock.advance(1s);
            wallClock.advance(1);
            settle([] { return false; });
        }
    }

    // Searches as the field would and waits for the answer's resources.
    std::vector<MusicResource> search(AppModel& model, const std::string& text) {
        model.search().submit(text);
        // The search waits out its debounce on the clock before it asks.
        for (int second = 0; second < 5; ++second) {
            settle([] { return false; });
            clock.advance(std::chrono::seconds(1));
            wallClock.advance(1);
        }
        settle([] { return false; });
        return model.navigation().page().resources();
    }
};

TEST_F(SearchAfterUseTest, ASearchResultOpensAndPaintsItsSongsOnALibraryThatHasSeenUse) {
    {
        auto used = makeModel();
        launch(*used);
        use(*used);
        AppLifecycle(*used).terminate();
    }
    executor.runUntilIdle();
    // The next start reads the used store back, as the program does on a data root that has seen use.
    auto model = makeModel();
    launch(*model);

    MainWindow window;
    AppWindow content(window, *model);
    test::layOut(window, MainWindow::defaultSize);

    const std::vector<MusicResource> pinned = search(*model, "copper garden");
    ASSERT_FALSE(pinned.empty());
    const auto album = std::find_if(pinned.begin(), pinned.end(),
                                    [](const MusicResource& resource) { return resource.id.kind == ResourceKind::album; });
    ASSERT_NE(album, pinned.end());
    model->collections().togglePin(*album);
    settle([] { return false; });

    const std::vector<MusicResource> results = search(*model, "copper garden");
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.front().title, "Copper Garden");
    auto opening = async::spawn(executor, model->navigation().open(results.front()));
    // The window paints while the album loads, before the refresh the page's change scheduled
    // has run, as a real window does when an expose comes first; then once it has loaded.
    for (int turn = 0; turn < 8 && !opening.isFinished(); ++turn) {
        executor.runOne();
        window.grab();
    }
    driveUntil([&] { return opening.isFinished(); });
    test::settle();
    test::render(window, MainWindow::defaultSize);

    const auto lists = window.findChildren<TrackListView*>();
    const bool showsSongs = std::any_of(lists.begin(), lists.end(), [](TrackListView* list) {
        return list->isVisible() && list->model().rowCount() > 0;
    });
    EXPECT_TRUE(showsSongs) << "the album's songs are listed";
}

}  // namespace
}  // namespace search_after_use_test
}  // namespace lorvane::testing
