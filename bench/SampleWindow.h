// The sample application's main window at the snapshot size, on manual clocks and a quiet log:
// where the benches that work in the real window start, the pages they open and the main-loop
// turns they drive.
#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Lorvane/app/SampleApplication.h"
#include "Lorvane/navigation/Navigation.h"
#include "Lorvane/snapshot/SnapshotRequest.h"
#include "Lorvane/snapshot/SnapshotSampleData.h"
#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneCore/foundation/LogSink.h"
#include "LorvaneCore/foundation/WallClock.h"

namespace lorvane::bench {

// A library of generated songs: 700 artists, 5,000 albums.
inline std::vector<Track> generatedSongs(int count) {
    std::vector<Track> songs;
    songs.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        songs.push_back(Track(Track::Parts{.id = ResourceID{"s" + std::to_string(i)},
                                           .title = "Generated title number " + std::to_string(i),
                                           .artist = "Artist " + std::to_string(i % 700),
                                           .album = "Album " + std::to_string(i % 5000),
                                           .duration = 200}));
    }
    return songs;
}

class QuietLogSink final : public LogSink {
public:
    bool isEnabled(LogLevel, std::string_view) const override { return false; }
    void write(LogLevel, std::string_view, std::string_view) override {}
};

struct SampleWindow {
    static constexpr QSize size{1380, 860};

    async::ManualExecutor executor;
    async::ManualClock clock{executor};
    ManualWallClock wallClock{SnapshotSampleData::referenceDate.addingTimeInterval(60 * 86400)};
    std::unique_ptr<SampleApplication> application;
    std::unique_ptr<QWidget> window;

    // The sample models, changed by `prepare` before the window is built over them.
    template <typename Prepare>
    explicit SampleWindow(Prepare&& prepare) {
        application = std::make_unique<SampleApplication>(SnapshotRequest::defaultScene,
                                                          SampleApplication::Clocks{executor, clock, wallClock},
                                                          std::make_shared<QuietLogSink>());
        SnapshotSampleData::apply(application->model());
        prepare(application->appModel());
        window = application->rootViews().mainWindow();
        window->resize(size);
        window->show();
        settle();
    }
    SampleWindow() : SampleWindow([](AppModel&) {}) {}

    AppModel& model() { return application->appModel(); }

    // Paints a widget as a show would, into an image of the window's size: the offscreen
    // platform's own exposure is not needed for the figure.
    static void paint(QWidget& widget) {
        static QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
        widget.render(&canvas);
    }
    // As the header's Home button does.
    void showHome() {
        Navigation& navigation = model().navigation();
        navigation.remember(true);
        navigation.leaveSearch();
        navigation.showBrowse(std::nullopt, BrowseCategory::all);
        settle();
        paint(*window);
    }
    // As the category row does, with every song or album shown.
    void showLibrary(BrowseCategory category) {
        Navigation& navigation = model().navigation();
        navigation.remember(true);
        navigation.leaveSearch();
        navigation.showBrowse(BrowseCollection::library, category);
        navigation.list().setBrowseLimit(1'000'000);
        turn();
    }
    // One turn of the main loop: posted events and the tasks that are due.
    void turn() {
        QCoreApplication::sendPostedEvents();
        executor.runUntilIdle();
        QCoreApplication::sendPostedEvents();
    }
    // Past every debounce, so the next step starts from a quiet window.
    void settle() {
        using namespace std::chrono_literals;
        turn();
        clock.advance(1s);
        turn();
    }
};

}  // namespace lorvane::bench
