// The library's pages in the real main window over 50,000 and 200,000 songs (5,000 and 20,000
// albums), each against its floor measured in the same run: the Songs page opened from home to its
// first paint against a bare QListView over a QStringListModel of the same titles; the Albums grid
// against a bare QListView in icon mode over the album titles; a character typed into the page's
// filter to the list's repaint against a bare substring scan of the titles (the first character
// alone beside them: the one filter that reads every song); and the resident memory
// the open Songs page adds to the same program showing home. Explore and a catalog artist's page
// opened from home are timed as the Albums page is, against the Albums page's switch; and the
// discovery controller's recompute over the same library, with the home block's redraw after it,
// is timed as one turn of the main loop.
//
// A page switch changes the content pane, and in the header the chosen category and the back and
// forward buttons; the sidebar and the now-playing bar stay as they are, and Qt repaints only what
// changed. So the page figures (`*_page_ms`, `*_ratio`) are the switch and the paint of the pane and
// of the two header rows (the whole rows, a little more than the buttons that change): about the
// floor's area, whose list is 1000x700. The whole window painted after the switch, as a first show
// would, is kept beside them (`*_window_ms`, `*_window_ratio`): it adds the sidebar and the
// now-playing bar, which the floor has no counterpart for. Each switch is also split into its turn
// (`*_turn_ms`: the page built and laid out) and its paint (`*_paint_ms`).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QListView>
#include <QStringListModel>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "../SampleWindow.h"
#include "../Timing.h"
#include "Lorvane/screens/BrowseContent.h"
#include "Lorvane/snapshot/SnapshotRenderer.h"
#include "LorvaneAsync/Spawn.h"
#include "Lorvane/views/SessionField.h"
#include "Lorvane/window/SessionWindow.h"

namespace lorvane {
namespace {

using bench::median;
using bench::seconds;
using namespace std::chrono_literals;

std::vector<MusicResource> albumsOf(int count) {
    std::vector<MusicResource> albums;
    albums.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        albums.push_back(MusicResource{.id = ResourceID{"al" + std::to_string(i), ResourceKind::album},
                                       .title = "Album " + std::to_string(i),
                                       .subtitle = "Artist " + std::to_string(i % 700)});
    }
    return albums;
}

QStringList titlesOf(const std::vector<Track>& songs) {
    QStringList titles;
    titles.reserve(qsizetype(songs.size()));
    for (const Track& song : songs) titles << QString::fromStdString(song.title);
    return titles;
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The sample application's main window over a library of the given size, showing home.
struct Window : bench::SampleWindow {
    BrowseContent* pane = nullptr;
    SessionWindow* session = nullptr;

    Window(const std::vector<Track>& songs, const std::vector<MusicResource>& albums)
        : SampleWindow([&](AppModel& model) {
              UserSnapshot snapshot = model.userData().snapshot();
              snapshot.library = songs;
              snapshot.libraryResources = albums;
              model.userData().assignSnapshot(std::move(snapshot));
          }) {
        pane = window->findChild<BrowseContent*>();
        session = window->findChild<SessionWindow*>();
        paint(*window);
    }
    // As the header's Explore button does.
    void showExplore() {
        async::spawn(executor, model().explore().open());
        turn();
    }
    // A catalog artist's page with its detail and catalog sections, as a finished read leaves it.
    void showArtist(const std::string& id) {
        Navigation& navigation = model().navigation();
        navigation.remember(true);
        navigation.leaveSearch();
        const MusicResource artist{.id = ResourceID{id, ResourceKind::artist}, .title = "Catalog Artist " + id};
        navigation.page().setCurrentResource(artist);
        navigation.page().setResourceDetail(
            CatalogDetail{.resource = artist, .artistSections = SnapshotRenderer::sampleArtistSections()});
        turn();
    }
    // What a page switch repaints: the content pane and the header's rows.
    void paintPage() {
        paint(*pane);
        paint(session->header());
        paint(session->categories());
    }
};

double listFirstPaint(const QStringList& titles, bool icons) {
    return seconds([&] {
        QStringListModel model(titles);
        QListView view;
        if (icons) {
            view.setViewMode(QListView::IconMode);
            view.setGridSize(QSize(172, 240));
            view.setUniformItemSizes(true);
        }
        view.setModel(&model);
        view.resize(1000, 700);
        view.show();
        Window::paint(view);
    });
}

void press(QWidget& target, QChar character) {
    const int key = Qt::Key_0 + (character.unicode() - '0');
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(character));
    QCoreApplication::sendEvent(&target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(character));
    QCoreApplication::sendEvent(&target, &up);
}

// The figures of one library size; the ratios are the ones the floors judge.
void BM_LibraryPages(benchmark::State& state) {
    const int songCount = int(state.range(0));
    const std::vector<Track> songs = bench::generatedSongs(songCount);
    const std::vector<MusicResource> albums = albumsOf(songCount / 10);
    const QStringList titles = titlesOf(songs);
    QStringList albumTitles;
    for (const MusicResource& album : albums) albumTitles << QString::fromStdString(album.title);

    Window window(songs, albums);
    if (window.pane == nullptr || window.session == nullptr) {
        state.SkipWithError("the main window has no content pane");
        return;
    }
    const double homeMegabytes = residentMegabytes();
    double songsMegabytes = 0;
    std::vector<double> songsPage, songsWindow, songsFloor, albumsPage, albumsWindow, albumsFloor, typed, scan;
    // The first character alone: the one filter that reads every song, against the scan for it.
    std::vector<double> firstTyped, firstScan;
    std::vector<double> explorePage, artistPage, discoveryTurn;
    std::size_t suggestions = 0;
    // Each page switch's two parts, the main-loop turn that builds the page and the paint after it.
    std::map<std::string, std::vector<double>> parts;
    for (auto _ : state) {
        window.showHome();
        songsWindow.push_back(seconds([&] {
            window.showLibrary(BrowseCategory::songs);
            Window::paint(*window.window);
        }));
        window.showHome();
        songsPage.push_back(seconds([&] {
            window.showLibrary(BrowseCategory::songs);
            window.paintPage();
        }));
        if ((window.pane->browsePage() ? window.pane->browsePage()->songList() : nullptr) == nullptr || (window.pane->browsePage() ? window.pane->browsePage()->songList() : nullptr)->model().rowCount() != songCount) {
            state.SkipWithError("the Songs page does not show every song");
            return;
        }
        window.settle();
        songsMegabytes = residentMegabytes();
        songsFloor.push_back(listFirstPaint(titles, false));

        // Digits narrow the titles a step at a time: "1" then "12" then "123". The field is found
        // again before each press: the page may build its blocks again around a new filter.
        const auto filterField = [&]() -> QLineEdit* {
            return (window.pane->browsePage() ? window.pane->browsePage()->filterBar() : nullptr) ? (window.pane->browsePage() ? window.pane->browsePage()->filterBar() : nullptr)->field() : nullptr;
        };
        QString text;
        for (const QChar character : QStringLiteral("123")) {
            QLineEdit* filter = filterField();
            if (filter == nullptr) {
                state.SkipWithError("the Songs page has no filter field");
                return;
            }
            text += character;
            typed.push_back(seconds([&] {
                press(*filter, character);
                window.turn();
                Window::paint(*(window.pane->browsePage() ? window.pane->browsePage()->songList() : nullptr));
            }));
            window.settle();
            if (filterField() == nullptr || filterField()->text() != text) {
                state.SkipWithError("the key presses did not reach the filter");
                return;
            }
            qsizetype found = 0;
            scan.push_back(seconds([&] {
                for (const QString& title : titles) found += title.contains(text, Qt::CaseInsensitive) ? 1 : 0;
            }));
            benchmark::DoNotOptimize(found);
            if (text.size() == 1) {
                firstTyped.push_back(typed.back());
                firstScan.push_back(scan.back());
            }
        }
        filterField()->clear();
        emit filterField()->textEdited(QString());
        window.settle();

        window.showHome();
        albumsWindow.push_back(seconds([&] {
            window.showLibrary(BrowseCategory::albums);
            Window::paint(*window.window);
        }));
        window.showHome();
        albumsPage.push_back(seconds([&] {
            parts["albums_turn"].push_back(seconds([&] { window.showLibrary(BrowseCategory::albums); }));
            parts["albums_paint"].push_back(seconds([&] { window.paintPage(); }));
        }));
        if ((window.pane->browsePage() ? window.pane->browsePage()->grid() : nullptr) == nullptr || (window.pane->browsePage() ? window.pane->browsePage()->grid() : nullptr)->model().rowCount() != int(albums.size())) {
            state.SkipWithError("the Albums page does not show every album");
            return;
        }
        albumsFloor.push_back(listFirstPaint(albumTitles, true));

        window.showHome();
        explorePage.push_back(seconds([&] {
            parts["explore_turn"].push_back(seconds([&] { window.showExplore(); }));
            parts["explore_paint"].push_back(seconds([&] { window.paintPage(); }));
        }));
        if (window.pane->explorePage() == nullptr) {
            state.SkipWithError("the Explore page did not open");
            return;
        }
        // Another artist each time, as a user goes from one to the next.
        window.showHome();
        artistPage.push_back(seconds([&] {
            parts["artist_turn"].push_back(seconds([&] { window.showArtist(std::to_string(900 + artistPage.size())); }));
            parts["artist_paint"].push_back(seconds([&] { window.paintPage(); }));
        }));
        if ((window.pane->browsePage() ? window.pane->browsePage()->artistCatalog() : nullptr) == nullptr) {
            state.SkipWithError("the artist page has no catalog");
            return;
        }
        // A discovery run over the library to its end, one main-loop turn at a time: the longest
        // turn is how long the main loop was held.
        window.showHome();
        window.model().discoveries().reset(true);
        // As the model's refresh does; the sample mode's refresh itself reads nothing.
        window.model().discoveries().updateSnapshot(window.model().userData().sharedSnapshot(), true);
        window.model().discoveries().load();
        double longest = 0;
        for (int step = 0; step < 100 && window.model().discoveries().isRunning(); ++step) {
            longest = std::max(longest, seconds([&] { window.turn(); }));
            window.clock.advance(100ms);
        }
        longest = std::max(longest, seconds([&] { window.turn(); }));
        discoveryTurn.push_back(longest);
        suggestions = window.model().discoveries().suggestions().size();
    }
    for (const auto& [name, values] : parts) state.counters[name + "_ms"] = median(values) * 1e3;
    state.counters["songs_page_ms"] = median(songsPage) * 1e3;
    state.counters["songs_floor_ms"] = median(songsFloor) * 1e3;
    state.counters["songs_ratio"] = median(songsPage) / median(songsFloor);
    state.counters["songs_window_ms"] = median(songsWindow) * 1e3;
    state.counters["songs_window_ratio"] = median(songsWindow) / median(songsFloor);
    state.counters["albums_page_ms"] = median(albumsPage) * 1e3;
    state.counters["albums_floor_ms"] = median(albumsFloor) * 1e3;
    state.counters["albums_ratio"] = median(albumsPage) / median(albumsFloor);
    state.counters["albums_window_ms"] = median(albumsWindow) * 1e3;
    state.counters["albums_window_ratio"] = median(albumsWindow) / median(albumsFloor);
    state.counters["explore_page_ms"] = median(explorePage) * 1e3;
    state.counters["explore_vs_albums"] = median(explorePage) / median(albumsPage);
    state.counters["artist_page_ms"] = median(artistPage) * 1e3;
    state.counters["artist_vs_albums"] = median(artistPage) / median(albumsPage);
    state.counters["discovery_longest_turn_ms"] = *std::max_element(discoveryTurn.begin(), discoveryTurn.end()) * 1e3;
    state.counters["discovery_suggestions"] = double(suggestions);
    state.counters["filter_ms"] = median(typed) * 1e3;
    state.counters["scan_ms"] = median(scan) * 1e3;
    state.counters["filter_ratio"] = median(typed) / median(scan);
    state.counters["first_key_ms"] = median(firstTyped) * 1e3;
    state.counters["first_key_ratio"] = median(firstTyped) / median(firstScan);
    state.counters["home_MB"] = homeMegabytes;
    state.counters["songs_MB"] = songsMegabytes;
    state.counters["views_added"] = (songsMegabytes - homeMegabytes) / homeMegabytes;
}
BENCHMARK(BM_LibraryPages)->Arg(50'000)->Arg(200'000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lorvane
