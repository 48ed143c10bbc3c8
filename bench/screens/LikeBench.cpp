// A like in the real main window over 50,000 songs, and over 200,000 of which every tenth is
// already liked as a collector's are: the main thread's time from the like to the
// end of the main-loop turn that repaints what it changed (the paints the window's repaint manager
// posts are part of that turn), on the library's Songs page (the like button of a row) and on home
// (a like of a song home shows, as the now-playing bar's button makes it). Beside each time, how
// often the like laid the whole page out again (measured and placed every block of it).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QPointer>

#include <algorithm>
#include <string>
#include <vector>

#include "../SampleWindow.h"
#include "../Timing.h"
#include "Lorvane/pages/PageScrollArea.h"
#include "Lorvane/screens/BrowseContent.h"

namespace lorvane {
namespace {

using bench::median;
using bench::seconds;

struct LikeWindow : bench::SampleWindow {
    BrowseContent* pane = nullptr;

    LikeWindow(const std::vector<Track>& songs, bool everyTenthLiked)
        : SampleWindow([&](AppModel& model) {
              UserSnapshot snapshot = model.userData().snapshot();
              snapshot.library = songs;
              if (everyTenthLiked) {
                  std::vector<TrackPreference> preferences = snapshot.preferences.toVector();
                  for (std::size_t song = 0; song < songs.size(); song += 10) {
                      preferences.push_back(TrackPreference{songs[song], TrackAffinity::liked,
                                                            Date(700'000'000.0 + double(song)), std::nullopt,
                                                            std::nullopt});
                  }
                  snapshot.preferences = std::move(preferences);
              }
              model.userData().assignSnapshot(std::move(snapshot));
          }) {
        pane = window->findChild<BrowseContent*>();
        // The window system's expose, which only the window system's events bring: from then on
        // the repaint manager's posted update requests paint the window as a shown one is painted.
        QCoreApplication::processEvents();
        turn();
    }
    void showSongs() {
        showLibrary(BrowseCategory::songs);
        settle();
    }
};

constexpr int likes = 20;

// One like, timed to the end of its turn, and the page layouts it caused up to the quiet window
// after it.
template <typename Like>
void measureLike(LikeWindow& window, Like&& like, std::vector<double>& times, std::vector<double>& layouts) {
    int laidOut = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&window.pane->scrollArea(), &PageScrollArea::laidOut, [&laidOut] { ++laidOut; });
    times.push_back(seconds([&] {
        like();
        window.turn();
    }));
    window.settle();
    QObject::disconnect(counting);
    layouts.push_back(laidOut);
}

void BM_Like(benchmark::State& state) {
    const int songCount = int(state.range(0));
    LikeWindow window(bench::generatedSongs(songCount), state.range(1) != 0);
    if (window.pane == nullptr) {
        state.SkipWithError("the main window has no content pane");
        return;
    }
    std::vector<double> songsTimes, songsRelayouts, homeTimes, homeRelayouts;
    for (auto _ : state) {
        window.showSongs();
        QPointer<TrackListView> list = (window.pane->browsePage() ? window.pane->browsePage()->songList() : nullptr);
        if (list == nullptr || list->model().rowCount() != songCount) {
            state.SkipWithError("the Songs page does not show every song");
            return;
        }
        // The like button of the first row, as a click on it presses it.
        for (int i = 0; i < likes; ++i) {
            const bool liked = list->stateOf(0).feedback.like.active;
            measureLike(window, [&] { list->pressItem(0, 1); }, songsTimes, songsRelayouts);
            if (list == nullptr || list->stateOf(0).feedback.like.active == liked) {
                state.SkipWithError("the like did not reach the song");
                return;
            }
        }

        window.showHome();
        auto* homeList = window.pane->home() ? window.pane->home()->findChild<TrackListView*>() : nullptr;
        if (homeList == nullptr || homeList->model().rowCount() == 0) {
            state.SkipWithError("home shows no songs");
            return;
        }
        const Track song = window.model().navigation().list().home().tracks.front();
        for (int i = 0; i < likes; ++i) {
            measureLike(window, [&] { window.model().taste().toggleLike(song); }, homeTimes, homeRelayouts);
        }
    }
    state.counters["like_songs_ms"] = median(songsTimes) * 1e3;
    state.counters["like_songs_relayouts"] = median(songsRelayouts);
    state.counters["like_home_ms"] = median(homeTimes) * 1e3;
    state.counters["like_home_relayouts"] = median(homeRelayouts);
    state.counters["like_songs_max_ms"] = *std::max_element(songsTimes.begin(), songsTimes.end()) * 1e3;
    // The window's first like also builds what the taste model keeps of the library, once.
    state.counters["like_songs_later_max_ms"] = *std::max_element(songsTimes.begin() + 1, songsTimes.end()) * 1e3;
    state.counters["like_home_max_ms"] = *std::max_element(homeTimes.begin(), homeTimes.end()) * 1e3;
}
BENCHMARK(BM_Like)
    ->ArgNames({"songs", "tenth_liked"})
    ->Args({50'000, 0})
    ->Args({200'000, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lorvane
