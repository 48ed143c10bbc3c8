// The up-next list over a 10,000-entry queue against its floor, a bare QListView over a
// QStringListModel of the same titles with the default delegate, measured in the same run: shown
// and painted once; and one queue edit (an entry moved) to the repaint of the list.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QStringListModel>

#include <string>
#include <vector>

#include "../QuietRowModels.h"
#include "../Timing.h"
#include "Lorvane/sidebar/SessionSidebar.h"

namespace lorvane {
namespace {

using bench::median;
using bench::QuietRowModels;
using bench::seconds;

// One size for the canvas, the floor's list and the sidebar, so both sides of the ratio paint into
// the same pixel area.
constexpr QSize viewport(320, 800);

// The count must be at least 1, because the first entry is read at the end. Titles and track ids
// differ per entry while artists repeat every 700: entries 0 and 700 both get "Artist 0".
QueueState queueOf(int count) {
    QueueState queue;
    queue.entries.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        queue.entries.push_back(QueueEntry{UUID::random(),
                                           Track(Track::Parts{.id = ResourceID{"s" + std::to_string(i)},
                                                              .title = "Generated title number " + std::to_string(i),
                                                              .artist = "Artist " + std::to_string(i % 700),
                                                              .album = "Album",
                                                              .duration = 200})});
    }
    // With the first entry current, the upcoming entries start at index 1, which is where the edit
    // benchmark moves its entry.
    queue.currentEntryID = queue.entries.front().id;
    return queue;
}

// Answers reads from the queue it was given and drops every edit, so only the benchmark itself
// changes the queue.
class QuietDrops final : public MusicDropModels {
public:
    explicit QuietDrops(const QueueState& queue) : queue_(queue) {}
    const QueueState& queue() const override { return queue_; }
    void moveQueueEntry(const UUID&, const std::optional<UUID>&) override {}
    void addToQueue(std::vector<Track>, const std::optional<UUID>&) override {}
    const std::vector<LocalPlaylist>& playlists() const override { return none_; }
    bool insertTracks(const std::vector<Track>&, const UUID&, const std::optional<UUID>&) override { return false; }
    void moveEntry(const UUID&, const UUID&, const std::optional<UUID>&) override {}
    bool moveEntriesBefore(const std::vector<UUID>&, const UUID&, const std::optional<UUID>&) override { return false; }

private:
    // A reference, not a copy: edits made through the owner's queue show here at once, and that
    // queue must outlive this object.
    const QueueState& queue_;
    // Stays empty; it exists because playlists() returns a reference and needs something lasting
    // to refer to.
    std::vector<LocalPlaylist> none_;
};

// A loaded application's models, answering at once; the queue tab is open.
class QueueModels final : public SidebarModels {
public:
    // The drops get the member queue_, not the parameter, which has been moved from by then.
    explicit QueueModels(QueueState queue) : queue_(std::move(queue)), drops_(queue_) {}
    // Changing the queue through this reference announces nothing; the caller has to emit
    // queueChanged afterwards.
    QueueState& mutableQueue() { return queue_; }

    const UserSnapshot& snapshot() const override { return snapshot_; }
    SidebarSection section() const override { return SidebarSection::queue; }
    std::optional<UUID> openPlaylistID() const override { return std::nullopt; }
    std::optional<ResourceID> openResourceID() const override { return std::nullopt; }
    const QueueState& queue() const override { return queue_; }
    std::optional<MusicResource> playingStation() const override { return std::nullopt; }
    std::vector<Track> stationUpcoming() const override { return {}; }
    bool playsFromSong() const override { return false; }
    bool continuesWithStation() const override { return true; }
    std::optional<ContinuationUpcoming> upcoming() const override { return std::nullopt; }
    // A fixed time, so nothing derived from it varies between runs.
    Date now() const override { return Date(800'000'000); }
    MusicDropModels& drops() override { return drops_; }
    void setSection(SidebarSection) override {}
    void openPlaylist(const UUID&) override {}
    void openResource(const MusicResource&) override {}
    bool movePlaylist(const UUID&, const std::optional<UUID>&) override { return false; }
    void deletePlaylist(const UUID&) override {}
    void playEntry(const UUID&) override {}
    void removeEntry(const UUID&) override {}
    void moveEntry(const UUID&, const std::optional<UUID>&) override {}
    void playTrack(const Track&) override {}
    void skipStation(int) override {}
    void setContinuesWithStation(bool) override {}
    void showError(const QString&) override {}

private:
    UserSnapshot snapshot_;
    // Must stay declared before drops_: members are built in declaration order, and drops_ keeps a
    // reference to this one.
    QueueState queue_;
    QuietDrops drops_;
};

void paint(QWidget& widget) {
    // Allocated on the first call and reused, so later samples don't pay for the image.
    static QImage canvas(viewport, QImage::Format_ARGB32_Premultiplied);
    widget.render(&canvas);
}

// Converting the titles and filling the model are inside the timed part, as is destroying the view
// and model when the lambda ends.
double floorFirstPaint(const QueueState& queue) {
    return seconds([&] {
        QStringList titles;
        titles.reserve(qsizetype(queue.entries.size()));
        for (const QueueEntry& entry : queue.entries) titles << QString::fromStdString(entry.track.title);
        QStringListModel model(titles);
        QListView view;
        view.setModel(&model);
        view.resize(viewport);
        view.show();
        paint(view);
    });
}

// The row models are built before the timing starts, but the copy of the queue into QueueModels is
// timed, as the floor's title conversion is. The sidebar is declared last so that it is destroyed
// before the models it refers to.
double upNextFirstPaint(const QueueState& queue) {
    QuietRowModels rows;
    return seconds([&] {
        QueueModels models(queue);
        SessionSidebar sidebar({.models = models, .rows = rows});
        sidebar.resize(viewport);
        sidebar.show();
        paint(sidebar);
    });
}

// Both sides are sampled in each iteration over one shared queue, and the ratio divides their
// medians: 12 ms against 4 ms gives 3. The benchmark's own time covers both sides together, so the
// counters carry the comparison.
void BM_UpNextFirstPaint10000(benchmark::State& state) {
    const QueueState queue = queueOf(10'000);
    std::vector<double> floor, ours;
    for (auto _ : state) {
        floor.push_back(floorFirstPaint(queue));
        ours.push_back(upNextFirstPaint(queue));
    }
    state.counters["floor_ms"] = median(floor) * 1e3;
    state.counters["upnext_ms"] = median(ours) * 1e3;
    state.counters["ratio"] = median(ours) / median(floor);
}
BENCHMARK(BM_UpNextFirstPaint10000)->Iterations(7)->Unit(benchmark::kMillisecond);

// One entry moved to the top of the upcoming entries, the change announced, and the list's
// coalesced refresh and repaint.
void BM_UpNextQueueEdit10000(benchmark::State& state) {
    QuietRowModels rows;
    QueueModels models(queueOf(10'000));
    SessionSidebar sidebar({.models = models, .rows = rows});
    sidebar.resize(viewport);
    sidebar.show();
    // The first paint happens outside the timing, so the first edit is not charged for it.
    paint(sidebar);
    std::vector<double> edits;
    for (auto _ : state) {
        edits.push_back(seconds([&] {
            QueueState& queue = models.mutableQueue();
            // Takes whichever entry is last now, so each iteration is a real move: 0, 1, ..., 9999
            // becomes 0, 9999, 1, ..., 9998, and the next one moves 9998.
            queue.moveBefore(queue.entries.back().id, queue.entries[1].id);
            emit models.queueChanged();
            // Delivers the posted refresh here, since no event loop runs between the signal and
            // the paint; without it the edit's refresh could fall outside the timed part.
            QCoreApplication::sendPostedEvents();
            paint(sidebar);
        }));
    }
    state.counters["edit_ms"] = median(edits) * 1e3;
}
BENCHMARK(BM_UpNextQueueEdit10000)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lorvane
