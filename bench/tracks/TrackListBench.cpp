// The song list over 50,000 songs against its floor, a bare QListView over a QStringListModel of
// the same titles with the default delegate, each measured in the same run: shown and painted
// once, one scroll step of a viewport and its paint (5,000 and 50,000 songs), and hovering across
// 20 rows with a repaint per row.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "../QuietRowModels.h"
#include "../Timing.h"
#include "Lorvane/tracks/TrackListView.h"
#include "Lorvane/tracks/VectorTrackSource.h"

namespace lorvane {
namespace {

using bench::median;
using bench::QuietRowModels;
using bench::seconds;

// Shared by both lists and the canvases, so the floor and the song list paint the same number of
// pixels.
constexpr QSize viewport(1000, 800);

// Depends on the index alone, so each call gives the same songs. Song 5,003 gets Artist 103, Album
// 3 and 323 seconds.
std::vector<Track> library(int count) {
    std::vector<Track> tracks;
    tracks.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        tracks.push_back(Track(Track::Parts{.id = ResourceID{"s" + std::to_string(i)},
                                            .title = "Generated title number " + std::to_string(i),
                                            .artist = "Artist " + std::to_string(i % 700),
                                            .album = "Album " + std::to_string(i % 5000),
                                            .duration = 120.0 + i % 300}));
    }
    return tracks;
}

// Paints a widget as a show would: into an image of its size, exposed rectangle only.
void paint(QWidget& widget) {
    // Kept between calls so that later paints do not pay for allocating it. The first call does,
    // inside a timed run, and the median drops that outlier.
    static QImage canvas(viewport, QImage::Format_ARGB32_Premultiplied);
    widget.render(&canvas);
}

// Floor and Songs offer the same constructor, bar() and painted(), which is what firstPaint and
// scrollStep need from their List parameter.
struct Floor {
    QStringListModel model;
    QListView view;
    explicit Floor(const std::vector<Track>& tracks) {
        QStringList titles;
        titles.reserve(qsizetype(tracks.size()));
        for (const Track& track : tracks) titles << QString::fromStdString(track.title);
        model.setStringList(titles);
        view.setModel(&model);
        view.resize(viewport);
        view.show();
    }
    QScrollBar& bar() { return *view.verticalScrollBar(); }
    QWidget& painted() { return view; }
};

struct Songs {
    // Members are destroyed in reverse order, so the pane and the list in it go before the source
    // and the models the list was given. Keep the pane last.
    VectorTrackSource source;
    QuietRowModels models;
    QScrollArea pane;
    explicit Songs(const std::vector<Track>& tracks) : source(tracks) {
        pane.setWidgetResizable(true);
        // The scroll area takes ownership of the list, hence the bare new.
        pane.setWidget(new TrackListView({.source = source, .models = models}, {}));
        pane.resize(viewport);
        pane.show();
    }
    // The pane does the scrolling here, while the floor's view scrolls itself; so the pane is also
    // what gets painted.
    QScrollBar& bar() { return *pane.verticalScrollBar(); }
    QWidget& painted() { return pane; }
};

template <class List>
double firstPaint(const std::vector<Track>& tracks) {
    return seconds([&] {
        // Built inside the timed call, so filling the model or source, showing, painting and
        // tearing down all count.
        List list(tracks);
        paint(list.painted());
    });
}

// One viewport further and its paint, averaged over steps from the top.
template <class List>
double scrollStep(const std::vector<Track>& tracks, int steps) {
    List list(tracks);
    paint(list.painted());
    // Delivers what building and showing the list posted, so that this work does not land in the
    // first timed step.
    QCoreApplication::sendPostedEvents();
    return seconds([&] {
               for (int i = 0; i < steps; ++i) {
                   // The bar's own page step moves either list by one viewport, whatever unit its
                   // bar counts in. setValue stops at the maximum, so the list must be longer than
                   // the steps, or the last ones would repaint the same place.
                   list.bar().setValue(list.bar().value() + list.bar().pageStep());
                   paint(list.painted());
               }
           }) /
           steps;
}

void BM_FirstPaint50000(benchmark::State& state) {
    const auto tracks = library(50'000);
    std::vector<double> floor, ours;
    for (auto _ : state) {
        // Both lists are measured in each iteration, so they meet the same machine state. The
        // benchmark's own time covers both together; the counters tell them apart.
        floor.push_back(firstPaint<Floor>(tracks));
        ours.push_back(firstPaint<Songs>(tracks));
    }
    state.counters["floor_ms"] = median(floor) * 1e3;
    state.counters["songs_ms"] = median(ours) * 1e3;
    state.counters["ratio"] = median(ours) / median(floor);
}
BENCHMARK(BM_FirstPaint50000)->Iterations(7)->Unit(benchmark::kMillisecond);

void BM_ScrollStep(benchmark::State& state) {
    const auto large = library(50'000);
    // The first 5,000 of the same songs, so only the length of the list differs.
    const std::vector<Track> small(large.begin(), large.begin() + 5'000);
    std::vector<double> floor, ours, oursSmall;
    for (auto _ : state) {
        floor.push_back(scrollStep<Floor>(large, 20));
        ours.push_back(scrollStep<Songs>(large, 20));
        oursSmall.push_back(scrollStep<Songs>(small, 20));
    }
    state.counters["floor_ms"] = median(floor) * 1e3;
    state.counters["songs_ms"] = median(ours) * 1e3;
    state.counters["songs5000_ms"] = median(oursSmall) * 1e3;
    state.counters["ratio"] = median(ours) / median(floor);
    // Near 1 when a scroll step costs the same at any length; 2 ms against 1 ms would give 2.
    state.counters["ratio_50000_to_5000"] = median(ours) / median(oursSmall);
}
BENCHMARK(BM_ScrollStep)->Iterations(7)->Unit(benchmark::kMillisecond);

void BM_HoverAcross20Rows(benchmark::State& state) {
    const auto tracks = library(50'000);
    Songs songs(tracks);
    // Holds because the Songs constructor put a TrackListView into the pane.
    auto& view = *static_cast<TrackListView*>(songs.pane.widget());
    paint(songs.painted());
    std::vector<double> perRow;
    for (auto _ : state) {
        perRow.push_back(seconds([&] {
                             for (int row = 0; row < 20; ++row) {
                                 // The middle of the row in the list's own coordinates: with rows
                                 // 40 high, row 3 gives 3 * 40 + 20 = 140.
                                 const QPointF at(view.width() / 2.0, row * view.rowHeight() + view.rowHeight() / 2.0);
                                 QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton,
                                                  Qt::NoButton, Qt::NoModifier);
                                 // Sent, not posted, so the list has handled the move before the
                                 // repaint below.
                                 QCoreApplication::sendEvent(&view, &move);
                                 // What the move dirtied: the row left and the row entered.
                                 static QImage canvas(viewport, QImage::Format_ARGB32_Premultiplied);
                                 // Row 5 repaints rows 5 and 4. Row 0 has none above it, so the
                                 // index is held at 0 and the region is that one row.
                                 const QRegion dirty = QRegion(view.rowRect(row)) + QRegion(view.rowRect(std::max(0, row - 1)));
                                 // render puts the region's top left corner at the given point, so
                                 // the rows land at the top of the canvas however far down the
                                 // list they are.
                                 view.render(&canvas, QPoint(), dirty);
                             }
                         }) /
                         20);
    }
    state.counters["per_row_ms"] = median(perRow) * 1e3;
}
BENCHMARK(BM_HoverAcross20Rows)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lorvane
