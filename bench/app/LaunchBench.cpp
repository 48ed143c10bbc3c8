// The program's launch with an empty store and with the rich stores (50,000 and 200,000 songs):
// from process start to the first drawn window, from that window to the published snapshot
// (against the store's load alone), the longest main-loop stall from the first paint until the
// launch's work has settled, and the resident memory then and at its peak (against the store's
// loaded snapshot alone). Each launch is a child process of this benchmark running the program's
// own launch on a fresh copy of a data home; one series of rounds, alternating the empty store
// and the rich one so both see the same load of the machine, gives the figures of all four. Each
// repetition (--benchmark_repetitions) measures a series of its own. Apart from them, the first
// rows: from process start until the Songs page, opened by its button as soon as the window has
// it, has painted its first song rows and its first enabled ones, how often the first row moved
// until a while after the import, the longest main-loop wait and the quit's time, with an empty
// store (the demo's own songs) and the rich ones, in a series of its own, since an open Songs page
// changes what the other figures measure. The "empty" store is the small one a user has after a
// first launch: the demo's own songs, left by a launch on a bare store before the rounds.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QMetaObject>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTimer>

#include "../Timing.h"
#include "../storage/LargeUser.h"
#include "DemoRichAccount.h"
#include "Lorvane/app/AppLaunch.h"
#include "Lorvane/app/ContainerBootstrap.h"
#include "Lorvane/app/DataHome.h"
#include "Lorvane/app/LaunchOptions.h"
#include "Lorvane/storage/LocalStore.h"
#include "Lorvane/tracks/TrackListView.h"
#include "LorvaneCore/foundation/Json.h"

extern char** environ;

// jemalloc's control call, present when the process runs on it (the program's allocator).
extern "C" int mallctl(const char* name, void* old, std::size_t* oldLength, void* value, std::size_t length)
    __attribute__((weak));

namespace lorvane {
namespace {

using namespace bench;
using Clock = std::chrono::steady_clock;

std::int64_t monotonicNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Bytes of one "Vm…:  123 kB" line of /proc/self/status.
std::int64_t statusBytes(std::string_view field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field)) return std::stoll(line.substr(field.size())) * 1024;
    }
    return 0;
}

// What the allocator holds once the launch has settled: the blocks in use, the resident bytes it
// keeps beyond them (freed pages not yet given back, its own records), and, on glibc, the blocks
// mapped on their own. Tells what is live from what was built and dropped.
struct HeapFigures {
    std::int64_t inUse = 0;
    std::int64_t freeHeld = 0;
    std::int64_t mapped = 0;

    static HeapFigures now() {
        if (mallctl != nullptr) {
            // The statistics are a picture taken at the last epoch: take a new one first.
            std::uint64_t epoch = 1;
            std::size_t length = sizeof(epoch);
            mallctl("epoch", &epoch, &length, &epoch, sizeof(epoch));
            const auto read = [](const char* name) {
                std::size_t value = 0;
                std::size_t size = sizeof(value);
                return mallctl(name, &value, &size, nullptr, 0) == 0 ? static_cast<std::int64_t>(value) : 0;
            };
            const std::int64_t allocated = read("stats.allocated");
            return {allocated, read("stats.resident") - allocated, 0};
        }
#if defined(__GLIBC__)
        const struct mallinfo2 info = ::mallinfo2();
        return {static_cast<std::int64_t>(info.uordblks + info.hblkhd), static_cast<std::int64_t>(info.fordblks),
                static_cast<std::int64_t>(info.hblkhd)};
#else
        return {};
#endif
    }
};

// ---- The children. A launch: the application's launch as the executable runs it (without its
// signal handling and without the update checker's network), writing to its report file when its
// window was first drawn, when the model was built, when the snapshot was published, the longest
// main-loop turn from that first paint until the launch's work settled (the snapshot published,
// the settings loaded, the launch's import ended, no library sync running or queued and no status
// line but the import's outcome, for a whole second), and the resident memory then and at its peak. A load: the store's
// load alone, in a process as fresh as the launch's, so both pay the same first touches of their
// memory.

constexpr std::string_view launchChild = "--launch-child";
constexpr std::string_view loadChild = "--load-child";
constexpr std::string_view rowsChild = "--rows-child";

// The main loop's pulse: a turn that keeps it from firing shows as a long gap between two fires.
constexpr std::chrono::milliseconds pulse{5};
// Settled after this long with nothing running.
constexpr std::chrono::milliseconds settleQuiet{1000};
// A launch that has not settled by then reports what it has.
constexpr std::chrono::seconds settleLimit{120};

// What a repaint or a key press waits for: a call posted to the main loop from another thread runs
// once the jobs queued before it have. The launch's timer beat is not that: Qt fires timers only
// when no posted job is waiting, so a chain of short jobs holds it off as one long turn would.
class PostedCallWatch {
public:
    explicit PostedCallWatch(QObject& mainContext) : context_(mainContext), thread_([this] { watch(); }) {}
    ~PostedCallWatch() {
        stopping_ = true;
        thread_.join();
    }
    std::int64_t longestWait() const { return longest_->load(); }

private:
    void watch() {
        while (!stopping_) {
            const auto ran = std::make_shared<std::atomic<bool>>(false);
            const std::int64_t posted = monotonicNanoseconds();
            // The call shares what it writes: it may run after this watch is gone.
            QMetaObject::invokeMethod(
                &context_,
                [longest = longest_, ran, posted] {
                    const std::int64_t waited = monotonicNanoseconds() - posted;
                    if (waited > longest->load()) longest->store(waited);
                    ran->store(true);
                },
                Qt::QueuedConnection);
            while (!ran->load() && !stopping_) std::this_thread::sleep_for(std::chrono::microseconds(200));
            std::this_thread::sleep_for(pulse);
        }
    }

    QObject& context_;
    std::shared_ptr<std::atomic<std::int64_t>> longest_ = std::make_shared<std::atomic<std::int64_t>>(0);
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// The main thread's processor time in the longest single dispatch of the loop (an event, a posted
// call, a resumed task): what a repaint waits for on a quiet machine. Unlike the waits above it does
// not grow with the machine's load, so a busy build machine still measures the program.
class DispatchTimedApplication final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (watchesRows_ && event->type() == QEvent::Paint) {
            auto* list = qobject_cast<TrackListView*>(receiver);
            if (list != nullptr && list->model().rowCount() > 0) {
                const bool handled = QApplication::notify(receiver, event);
                if (firstRows_ == 0) firstRows_ = monotonicNanoseconds();
                if (rowsPainted_) rowsPainted_(*list);
                return handled;
            }
        }
        if (!measuring_ || depth_ > 0) {
            ++depth_;
            const bool handled = QApplication::notify(receiver, event);
            --depth_;
            return handled;
        }
        ++depth_;
        const std::int64_t began = threadNanoseconds();
        const bool handled = QApplication::notify(receiver, event);
        const std::int64_t spent = threadNanoseconds() - began;
        --depth_;
        if (spent > longest_) longest_ = spent;
        return handled;
    }
    void startMeasuring() { measuring_ = true; }
    std::int64_t longestDispatch() const { return longest_; }
    // Calls `painted` each time a song list has painted with rows, after that paint.
    void watchRows(std::function<void(const TrackListView&)> painted) {
        watchesRows_ = true;
        rowsPainted_ = std::move(painted);
    }
    std::int64_t firstRows() const { return firstRows_; }

private:
    static std::int64_t threadNanoseconds() {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }
    bool measuring_ = false;
    int depth_ = 0;
    std::int64_t longest_ = 0;
    bool watchesRows_ = false;
    std::int64_t firstRows_ = 0;
    std::function<void(const TrackListView&)> rowsPainted_;
};

// The program's launch as runLaunch starts it; nothing when its options do not parse.
std::optional<AppLaunch::Environment> launchEnvironment() {
    // The program reads the options that follow this child's own two (its kind and its report):
    // given those too, it would stop at the first and start on the user's own data home.
    QStringList arguments = QCoreApplication::arguments();
    arguments.remove(1, std::min<qsizetype>(2, arguments.size() - 1));
    std::vector<std::string> options;
    for (const QString& argument : arguments.mid(1)) options.push_back(argument.toStdString());
    if (const std::optional<std::string> error = LaunchOptions::parse(options).error) {
        std::cerr << "the launch's options: " << *error << '\n';
        return std::nullopt;
    }
    std::optional<AppLaunch::Environment> environment =
        AppLaunch::forProcess(arguments, QProcessEnvironment::systemEnvironment());
    if (environment) environment->updateSite.reset();
    return environment;
}

// What a launch with the Songs page open saw of its rows, from the first paint with rows until a
// while after the launch's import ended.
struct RowsWatch {
    std::int64_t firstRows = 0;
    // The first paint of rows that take clicks and keys.
    std::int64_t enabledRows = 0;
    // How often the first row was painted elsewhere in the window than at the paint before.
    int moves = 0;
    std::optional<int> firstRowTop;

    void painted(const TrackListView& list, std::int64_t now) {
        if (firstRows == 0) firstRows = now;
        if (enabledRows == 0 && list.isEnabled()) enabledRows = now;
        const int top = list.mapTo(list.window(), list.rowRect(0).topLeft()).y();
        if (firstRowTop && *firstRowTop != top) ++moves;
        firstRowTop = top;
    }
};

// The rows are watched this long after the import ended: its result replaces them.
constexpr std::chrono::seconds afterImport{2};

// A launch that presses the Songs button as soon as the window shows it, and reports the moment
// the page's list first painted rows, the first moment they were enabled, how often the first row
// moved until a while after the import, the longest wait of a call posted to the main loop from
// the window's first paint until then, and the moment it began to quit.
int runRows(int argc, char** argv, const std::string& reportFile) {
    DispatchTimedApplication application(argc, argv);
    AppLaunch::configure(application);
    std::optional<AppLaunch::Environment> environment = launchEnvironment();
    if (!environment) return 2;
    AppLaunch launch(std::move(*environment));
    RowsWatch watch;
    bool watching = true;
    application.watchRows([&](const TrackListView& list) {
        if (watching) watch.painted(list, monotonicNanoseconds());
    });
    QObject mainContext;
    std::optional<PostedCallWatch> postedCalls;
    const auto quit = [&] {
        watching = false;
        const std::int64_t longestWait = postedCalls ? postedCalls->longestWait() : 0;
        postedCalls.reset();
        std::ofstream(reportFile) << watch.firstRows << ' ' << watch.enabledRows << ' ' << watch.moves << ' ' << longestWait
                                  << ' ' << monotonicNanoseconds() << '\n';
        QCoreApplication::quit();
    };
    QObject::connect(&launch, &AppLaunch::windowShown, [&] { postedCalls.emplace(mainContext); });
    QObject::connect(&launch, &AppLaunch::modelBuilt, [&] {
        QObject::connect(&launch.model()->library(), &Library::importEnded, [&] {
            QTimer::singleShot(afterImport, qApp, [&] { quit(); });
        });
    });
    // The button exists once the window's content is built; pressed as a user would at once.
    QTimer press;
    press.setInterval(1);
    QObject::connect(&press, &QTimer::timeout, [&] {
        for (QAbstractButton* button : launch.window().findChildren<QAbstractButton*>()) {
            if (button->text() == QStringLiteral("Songs") && button->isVisible() && button->isEnabled()) {
                press.stop();
                button->click();
                return;
            }
        }
    });
    press.start();
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    limit.start(std::chrono::milliseconds(settleLimit));
    launch.show();
    return QApplication::exec();
}

int runLaunch(int argc, char** argv, const std::string& reportFile) {
    DispatchTimedApplication application(argc, argv);
    AppLaunch::configure(application);
    std::optional<AppLaunch::Environment> environment = launchEnvironment();
    if (!environment) return 2;
    AppLaunch launch(std::move(*environment));

    std::int64_t shown = 0;
    std::int64_t built = 0;
    std::int64_t published = 0;
    std::int64_t lastBeat = 0;
    std::int64_t longestStall = 0;
    std::int64_t quietSince = 0;
    // The import's outcome stays on the status line after it ends; any other line is work under way.
    std::optional<std::string> importOutcome;
    // The launch ends with an import (the first, or the refresh of the stored library): until it
    // has ended, the start's own steps before it (the home page, the refreshes) are still running.
    bool importEnded = false;
    QObject mainContext;
    std::optional<PostedCallWatch> postedCalls;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    beat.setInterval(pulse);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const std::int64_t now = monotonicNanoseconds();
        longestStall = std::max(longestStall, now - lastBeat);
        lastBeat = now;
        AppModel* model = launch.model();
        const bool busy = model == nullptr || !importEnded || published == 0 || !model->userData().settingsLoaded() ||
                          model->library().isSyncing() || model->library().hasSyncTask() ||
                          (model->state().statusMessage().has_value() &&
                           model->state().statusMessage() != importOutcome);
        if (busy) {
            quietSince = 0;
        } else if (quietSince == 0) {
            quietSince = now;
        }
        const bool settled = quietSince != 0 && now - quietSince >= std::chrono::nanoseconds(settleQuiet).count();
        if (!settled && now - shown < std::chrono::nanoseconds(settleLimit).count()) return;
        beat.stop();
        const std::int64_t longestWait = postedCalls->longestWait();
        postedCalls.reset();
        const std::size_t songs = model ? model->userData().snapshot().library.size() : 0;
        const HeapFigures heap = HeapFigures::now();
        std::ofstream(reportFile) << shown << ' ' << built << ' ' << published << ' ' << longestStall << ' '
                                  << statusBytes("VmRSS:") << ' ' << statusBytes("VmHWM:") << ' ' << songs << ' '
                                  << (settled ? 1 : 0) << ' ' << longestWait << ' ' << heap.inUse << ' '
                                  << heap.freeHeld << ' ' << heap.mapped << ' ' << application.longestDispatch() << '\n';
        QCoreApplication::quit();
    });
    QObject::connect(&launch, &AppLaunch::windowShown, [&] {
        shown = monotonicNanoseconds();
        lastBeat = shown;
        beat.start();
        postedCalls.emplace(mainContext);
        application.startMeasuring();
    });
    QObject::connect(&launch, &AppLaunch::modelBuilt, [&] {
        built = monotonicNanoseconds();
        AppModel* model = launch.model();
        QObject::connect(&model->library(), &Library::importEnded,
                         [&, model] {
                             importEnded = true;
                             importOutcome = model->state().statusMessage();
                         });
        UserData& userData = model->userData();
        QObject::connect(&userData, &UserData::snapshotChanged, [&] {
            if (published == 0) published = monotonicNanoseconds();
        });
    });
    launch.show();
    return QApplication::exec();
}

int runLoad(const std::string& reportFile, const std::filesystem::path& dataHome) {
    const std::string identifier(ContainerBootstrap::releaseBundleIdentifier);
    const Container container = Container::at(DataHome::demo(dataHome, identifier) / identifier);
    const std::int64_t residentBefore = statusBytes("VmRSS:");
    const std::int64_t began = monotonicNanoseconds();
    LocalStore store(LocalStore::Location::inContainer(container));
    const std::shared_ptr<const UserSnapshot> loaded = store.loadShared();
    const std::int64_t took = monotonicNanoseconds() - began;
    benchmark::DoNotOptimize(loaded.get());
    std::ofstream(reportFile) << took << ' ' << statusBytes("VmRSS:") - residentBefore << '\n';
    return 0;
}

// ---- The parent: data homes, children, medians.

class StoreHome {
public:
    explicit StoreHome(const UserSnapshot& snapshot) {
        // The launches run the demo form, which reads its own container.
        const std::string identifier(ContainerBootstrap::releaseBundleIdentifier);
        const Container container = ContainerBootstrap::prepare(identifier, DataHome::demo(folder_.path(), identifier));
        LocalStore(LocalStore::Location::inContainer(container)).save(snapshot);
    }
    // A copy of a data home as a launch left it.
    explicit StoreHome(const std::filesystem::path& left) {
        std::filesystem::copy(left, folder_.path(), std::filesystem::copy_options::recursive);
    }
    const std::filesystem::path& path() const { return folder_.path(); }

private:
    Folder folder_;
};

// One child's run: when it was started and when it had ended, and what it reported.
struct Ran {
    std::int64_t started = 0;
    std::int64_t ended = 0;
    std::string report;
};

// Runs this program as a child of the given kind on a fresh copy of home; answers its run, or
// fails the benchmark.
class Child {
public:
    Child(const Folder& scratch) : scratch_(scratch) {}

    // The data home of the last run, as the child left it.
    std::filesystem::path lastHome() const { return scratch_.path() / "home"; }

    std::optional<Ran> run(std::string_view kind, const StoreHome& home, benchmark::State& state) const {
        const std::filesystem::path copy = scratch_.path() / "home";
        std::filesystem::remove_all(copy);
        std::filesystem::copy(home.path(), copy, std::filesystem::copy_options::recursive);
        // The copy's write-back would otherwise run beside the child, longer for the larger store.
        ::sync();
        const std::string reportFile = (scratch_.path() / "report").string();
        const std::string output = (scratch_.path() / "output").string();
        std::filesystem::remove(reportFile);

        const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
        std::vector<std::string> arguments = {program, std::string(kind), reportFile, "--data-root", copy.string()};
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

        pid_t child = 0;
        const std::int64_t started = monotonicNanoseconds();
        const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        const bool waited = spawned == 0 && ::waitpid(child, &status, 0) == child;
        const std::int64_t ended = monotonicNanoseconds();
        if (!waited || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::ifstream log(output);
            std::cerr << log.rdbuf();
            state.SkipWithError("a child did not end well");
            return std::nullopt;
        }
        std::ifstream in(reportFile);
        std::stringstream report;
        report << in.rdbuf();
        return Ran{started, ended, report.str()};
    }

private:
    const Folder& scratch_;
};

constexpr double MiB = 1024.0 * 1024.0;

struct LaunchReport {
    double startToShownMs = 0;
    // Building the model, part of the next figure.
    double shownToBuiltMs = 0;
    // None when the snapshot stayed empty (nothing to publish).
    std::optional<double> shownToPublishedMs;
    double longestStallMs = 0;
    double longestWaitMs = 0;
    double longestDispatchMs = 0;
    double residentMiB = 0;
    double peakMiB = 0;
    double songs = 0;
    bool settled = false;
    double heapInUseMiB = 0;
    double heapFreeMiB = 0;
    double heapMappedMiB = 0;
};

std::optional<LaunchReport> launchOnce(const Child& child, const StoreHome& home, benchmark::State& state) {
    const auto ran = child.run(launchChild, home, state);
    if (!ran) return std::nullopt;
    std::istringstream in(ran->report);
    std::int64_t shown = 0, built = 0, published = 0, stall = 0, resident = 0, peak = 0, songs = 0, settled = 0, wait = 0,
                 inUse = 0, freeHeld = 0, mapped = 0, dispatch = 0;
    if (!(in >> shown >> built >> published >> stall >> resident >> peak >> songs >> settled >> wait >> inUse >> freeHeld >>
          mapped >> dispatch) ||
        shown == 0) {
        state.SkipWithError("a launch did not report");
        return std::nullopt;
    }
    LaunchReport result;
    result.startToShownMs = double(shown - ran->started) / 1e6;
    result.shownToBuiltMs = double(built - shown) / 1e6;
    if (published != 0) result.shownToPublishedMs = double(published - shown) / 1e6;
    result.longestStallMs = double(stall) / 1e6;
    result.longestWaitMs = double(wait) / 1e6;
    result.longestDispatchMs = double(dispatch) / 1e6;
    result.residentMiB = double(resident) / MiB;
    result.peakMiB = double(peak) / MiB;
    result.songs = double(songs);
    result.settled = settled != 0;
    result.heapInUseMiB = double(inUse) / MiB;
    result.heapFreeMiB = double(freeHeld) / MiB;
    result.heapMappedMiB = double(mapped) / MiB;
    return result;
}

struct LoadReport {
    double ms = 0;
    double snapshotMiB = 0;
};

std::optional<LoadReport> loadOnce(const Child& child, const StoreHome& home, benchmark::State& state) {
    const auto ran = child.run(loadChild, home, state);
    if (!ran) return std::nullopt;
    std::istringstream in(ran->report);
    std::int64_t nanoseconds = 0;
    std::int64_t grown = 0;
    if (!(in >> nanoseconds >> grown)) {
        state.SkipWithError("a load did not report");
        return std::nullopt;
    }
    return LoadReport{double(nanoseconds) / 1e6, double(grown) / MiB};
}

// Every figure of the four benchmarks for one store size, from one series of alternating launches.
struct Samples {
    std::vector<double> emptyShownMs, largeShownMs, largeBuiltMs, largePublishedMs, loadAloneMs, emptyStallMs,
        largeStallMs, emptyWaitMs, largeWaitMs, emptyDispatchMs, largeDispatchMs, emptyResidentMiB, largeResidentMiB, emptyPeakMiB, largePeakMiB, snapshotMiB, songsSettled,
        emptyHeapInUseMiB, largeHeapInUseMiB, largeHeapFreeMiB, largeHeapMappedMiB;
    int unsettled = 0;
    bool failed = false;
};

// The children run off screen, on the demo form, with no cloud folder.
void launchOffScreenOnTheDemo() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (const char* variable : {"LORVANE_CLOUD_FOLDER", "LORVANE_DEVELOPER_TOKEN", "LORVANE_MUSIC_USER_TOKEN"}) {
        ::unsetenv(variable);
    }
}

// One round of an empty store's launch and a large one's, the empty one first in every other
// round, so that neither always follows the other. The large store's launch imports a library of
// its size from the demo account; the empty store's the demo's own few songs.
template <class Empty, class Large>
void launchInTurn(int round, int songs, Empty launchEmpty, Large launchLarge) {
    const auto empty = [&] {
        ::unsetenv("LORVANE_DEMO_LIBRARY_SONGS");
        launchEmpty();
    };
    if (round % 2 == 0) empty();
    ::setenv("LORVANE_DEMO_LIBRARY_SONGS", std::to_string(songs).c_str(), 1);
    launchLarge();
    if (round % 2 == 1) empty();
}

// The small store every launch but the first starts from: the demo's own songs, as a launch on an
// empty store leaves them once its import has settled. Its launches read their songs from the
// store as the rich ones do, instead of waiting for the demo's import.
std::optional<StoreHome> demoStoreHome(const Child& child, benchmark::State& state) {
    ::unsetenv("LORVANE_DEMO_LIBRARY_SONGS");
    const StoreHome bare{UserSnapshot{}};
    if (!child.run(launchChild, bare, state)) return std::nullopt;
    return std::optional<StoreHome>(std::in_place, child.lastHome());
}

Samples measure(int songs, benchmark::State& state) {
    Samples taken;
    launchOffScreenOnTheDemo();
    // The demo account's song ids with the rich store's own songs: the launch replaces every one.
    const RichAccount account = demoRichAccount(songs);
    const StoreHome large{richSnapshot(songs, &account)};
    const Folder scratch;
    const Child child(scratch);
    const std::optional<StoreHome> demo = demoStoreHome(child, state);
    if (!demo) {
        taken.failed = true;
        return taken;
    }
    const StoreHome& empty = *demo;
    const int rounds = songs > richSongs ? 3 : 5;
    for (int round = 0; round < rounds && !taken.failed; ++round) {
        std::optional<LaunchReport> fromEmpty;
        std::optional<LaunchReport> fromLarge;
        launchInTurn(
            round, songs, [&] { fromEmpty = launchOnce(child, empty, state); },
            [&] { fromLarge = launchOnce(child, large, state); });
        const std::optional<LoadReport> loadAlone = loadOnce(child, large, state);
        if (!fromEmpty || !fromLarge || !fromLarge->shownToPublishedMs || !loadAlone) {
            taken.failed = true;
            break;
        }
        taken.emptyShownMs.push_back(fromEmpty->startToShownMs);
        taken.largeShownMs.push_back(fromLarge->startToShownMs);
        taken.largeBuiltMs.push_back(fromLarge->shownToBuiltMs);
        taken.largePublishedMs.push_back(*fromLarge->shownToPublishedMs);
        taken.loadAloneMs.push_back(loadAlone->ms);
        taken.snapshotMiB.push_back(loadAlone->snapshotMiB);
        taken.emptyStallMs.push_back(fromEmpty->longestStallMs);
        taken.largeStallMs.push_back(fromLarge->longestStallMs);
        taken.emptyWaitMs.push_back(fromEmpty->longestWaitMs);
        taken.largeWaitMs.push_back(fromLarge->longestWaitMs);
        taken.emptyDispatchMs.push_back(fromEmpty->longestDispatchMs);
        taken.largeDispatchMs.push_back(fromLarge->longestDispatchMs);
        taken.emptyResidentMiB.push_back(fromEmpty->residentMiB);
        taken.largeResidentMiB.push_back(fromLarge->residentMiB);
        taken.emptyPeakMiB.push_back(fromEmpty->peakMiB);
        taken.largePeakMiB.push_back(fromLarge->peakMiB);
        taken.songsSettled.push_back(fromLarge->songs);
        taken.emptyHeapInUseMiB.push_back(fromEmpty->heapInUseMiB);
        taken.largeHeapInUseMiB.push_back(fromLarge->heapInUseMiB);
        taken.largeHeapFreeMiB.push_back(fromLarge->heapFreeMiB);
        taken.largeHeapMappedMiB.push_back(fromLarge->heapMappedMiB);
        taken.unsettled += fromLarge->settled && fromEmpty->settled ? 0 : 1;
    }
    return taken;
}

// The series of each repetition: the k-th run of each benchmark for a size shares the k-th
// series, so the four report one series' figures, and a further repetition measures again.
const Samples* launchedSamples(benchmark::State& state, int& runs) {
    static std::map<std::pair<int, int>, Samples> series;
    const int songs = static_cast<int>(state.range(0));
    const std::pair key{songs, runs++};
    auto found = series.find(key);
    if (found == series.end()) found = series.emplace(key, measure(songs, state)).first;
    if (!found->second.failed) return &found->second;
    state.SkipWithError("a launch failed");
    return nullptr;
}

// Reports figures measured before the loop, as one iteration of the given time.
void reportTime(benchmark::State& state, double milliseconds) {
    for (auto _ : state) state.SetIterationTime(milliseconds / 1000.0);
}

// A launch with the Songs page open, for an empty store and a rich one, launched in alternation as
// the launches above are: from process start to the first rows painted and to the first enabled
// ones, the first row's moves, the longest wait of a posted call, and the quit from its beginning
// to the process's end.
struct RowsReport {
    double firstRowsMs = 0;
    double enabledRowsMs = 0;
    double moves = 0;
    double longestWaitMs = 0;
    double quitMs = 0;
};

struct RowsSamples {
    std::vector<RowsReport> empty, large;
    bool failed = false;
};

std::optional<RowsReport> rowsOnce(const Child& child, const StoreHome& home, benchmark::State& state) {
    const auto ran = child.run(rowsChild, home, state);
    if (!ran) return std::nullopt;
    std::istringstream in(ran->report);
    std::int64_t painted = 0, enabled = 0, moves = 0, wait = 0, quitting = 0;
    if (!(in >> painted >> enabled >> moves >> wait >> quitting) || painted == 0 || enabled == 0) {
        state.SkipWithError("a launch painted no rows, or none enabled");
        return std::nullopt;
    }
    return RowsReport{double(painted - ran->started) / 1e6, double(enabled - ran->started) / 1e6, double(moves),
                      double(wait) / 1e6, double(ran->ended - quitting) / 1e6};
}

RowsSamples measureRows(int songs, benchmark::State& state) {
    RowsSamples taken;
    launchOffScreenOnTheDemo();
    const RichAccount account = demoRichAccount(songs);
    const StoreHome large{richSnapshot(songs, &account)};
    const Folder scratch;
    const Child child(scratch);
    const std::optional<StoreHome> demo = demoStoreHome(child, state);
    if (!demo) {
        taken.failed = true;
        return taken;
    }
    const StoreHome& empty = *demo;
    const int rounds = songs > richSongs ? 3 : 5;
    for (int round = 0; round < rounds; ++round) {
        std::optional<RowsReport> fromEmpty;
        std::optional<RowsReport> fromLarge;
        launchInTurn(
            round, songs, [&] { fromEmpty = rowsOnce(child, empty, state); },
            [&] { fromLarge = rowsOnce(child, large, state); });
        if (!fromEmpty || !fromLarge) {
            taken.failed = true;
            break;
        }
        taken.empty.push_back(*fromEmpty);
        taken.large.push_back(*fromLarge);
    }
    return taken;
}

double medianOf(const std::vector<RowsReport>& reports, double RowsReport::*figure) {
    std::vector<double> values;
    for (const RowsReport& report : reports) values.push_back(report.*figure);
    return median(values);
}

// Goal: the first rows at 50,000 songs within 1.2 times the empty store's, at 200,000 within 2
// times: the rows need the store's first page, not the whole library's work after it. The rows
// enabled within 1.5 times the empty store's first rows at 50,000 songs and 2.5 times at 200,000:
// the whole store read soon after. The first row painted in one place from its first paint until
// a while after the import (no moves). Beside them, against the empty store's in the same run:
// the longest wait of a call posted to the main loop, and the quit.
void BM_StartToFirstRows(benchmark::State& state) {
    const RowsSamples taken = measureRows(static_cast<int>(state.range(0)), state);
    if (taken.failed) {
        for (auto _ : state) {
        }
        return;
    }
    const double empty = medianOf(taken.empty, &RowsReport::firstRowsMs);
    const double large = medianOf(taken.large, &RowsReport::firstRowsMs);
    reportTime(state, large);
    state.counters["empty_ms"] = empty;
    state.counters["large_ms"] = large;
    state.counters["ratio"] = large / empty;
    const double enabled = medianOf(taken.large, &RowsReport::enabledRowsMs);
    state.counters["enabled_ms"] = enabled;
    state.counters["empty_enabled_ms"] = medianOf(taken.empty, &RowsReport::enabledRowsMs);
    state.counters["enabled_ratio"] = enabled / empty;
    state.counters["moves"] = medianOf(taken.large, &RowsReport::moves);
    state.counters["most_moves"] = std::max_element(taken.large.begin(), taken.large.end(), [](const RowsReport& a, const RowsReport& b) {
                                       return a.moves < b.moves;
                                   })->moves;
    state.counters["empty_moves"] = medianOf(taken.empty, &RowsReport::moves);
    const double wait = medianOf(taken.large, &RowsReport::longestWaitMs);
    const double emptyWait = medianOf(taken.empty, &RowsReport::longestWaitMs);
    state.counters["wait_ms"] = wait;
    state.counters["empty_wait_ms"] = emptyWait;
    state.counters["wait_ratio"] = wait / emptyWait;
    const double quit = medianOf(taken.large, &RowsReport::quitMs);
    const double emptyQuit = medianOf(taken.empty, &RowsReport::quitMs);
    state.counters["quit_ms"] = quit;
    state.counters["empty_quit_ms"] = emptyQuit;
    state.counters["quit_ratio"] = quit / emptyQuit;
}

// Goal: the rich store within 1.2 times the empty one.
void BM_StartToWindowShown(benchmark::State& state) {
    static int runs = 0;
    const Samples* measured = launchedSamples(state, runs);
    if (measured == nullptr) return;
    const Samples& taken = *measured;
    const double empty = median(taken.emptyShownMs);
    const double large = median(taken.largeShownMs);
    reportTime(state, large);
    state.counters["empty_ms"] = empty;
    state.counters["large_ms"] = large;
    state.counters["ratio"] = large / empty;
}
BENCHMARK(BM_StartToWindowShown)->Arg(richSongs)->Arg(collectorSongs)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Goal: within 1.3 times LocalStore::loadShared (opening the store and loading it) alone, in a
// fresh process like the launch's.
void BM_ShownToSnapshotPublished(benchmark::State& state) {
    static int runs = 0;
    const Samples* measured = launchedSamples(state, runs);
    if (measured == nullptr) return;
    const Samples& taken = *measured;
    const double published = median(taken.largePublishedMs);
    const double loadAlone = median(taken.loadAloneMs);
    reportTime(state, published);
    state.counters["published_ms"] = published;
    state.counters["load_alone_ms"] = loadAlone;
    state.counters["model_ms"] = median(taken.largeBuiltMs);
    state.counters["ratio"] = published / loadAlone;
}
BENCHMARK(BM_ShownToSnapshotPublished)->Arg(richSongs)->Arg(collectorSongs)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Goal: no main-loop turn after the first paint longer than 50 ms at 50,000 songs and 100 ms at
// 200,000, until the launch's work has settled. The turn is what a call posted to the main loop
// waits (as a repaint or a key press would); beside it, the longest stretch in which the loop was
// never idle, which is how long timers (animations, debounces) stood still. The empty store's
// launch is the floor: what the window and the model cost without a library. Beside them the main
// thread's processor time in its longest single dispatch, which a loaded machine does not inflate.
void BM_LongestMainLoopStall(benchmark::State& state) {
    static int runs = 0;
    const Samples* measured = launchedSamples(state, runs);
    if (measured == nullptr) return;
    const Samples& taken = *measured;
    const double wait = median(taken.largeWaitMs);
    reportTime(state, wait);
    state.counters["turn_ms"] = wait;
    state.counters["worst_turn_ms"] = *std::max_element(taken.largeWaitMs.begin(), taken.largeWaitMs.end());
    state.counters["empty_turn_ms"] = median(taken.emptyWaitMs);
    state.counters["no_idle_ms"] = median(taken.largeStallMs);
    state.counters["empty_no_idle_ms"] = median(taken.emptyStallMs);
    state.counters["dispatch_cpu_ms"] = median(taken.largeDispatchMs);
    state.counters["worst_dispatch_cpu_ms"] = *std::max_element(taken.largeDispatchMs.begin(), taken.largeDispatchMs.end());
    state.counters["empty_dispatch_cpu_ms"] = median(taken.emptyDispatchMs);
    state.counters["unsettled"] = taken.unsettled;
}
BENCHMARK(BM_LongestMainLoopStall)->Arg(richSongs)->Arg(collectorSongs)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Goal: once the launch's work has settled, the rich store's process holds at most 2 times its
// loaded snapshot alone (and at most 90 MiB) more than the empty store's; at its peak at most 3
// times. The snapshot alone is what loadShared adds to a fresh process. Beside them, what the
// heap then holds: live blocks added against the empty store's (live_added_ratio, the floor no
// allocator setting goes below), the resident bytes the allocator keeps beyond its live blocks,
// and, on glibc, the blocks mapped on their own.
void BM_ResidentOnceSettled(benchmark::State& state) {
    static int runs = 0;
    const Samples* measured = launchedSamples(state, runs);
    if (measured == nullptr) return;
    const Samples& taken = *measured;
    const double large = median(taken.largeResidentMiB);
    const double empty = median(taken.emptyResidentMiB);
    const double peak = median(taken.largePeakMiB);
    const double emptyPeak = median(taken.emptyPeakMiB);
    const double snapshot = median(taken.snapshotMiB);
    for (auto _ : state) {
    }
    state.counters["resident_MiB"] = large;
    state.counters["empty_resident_MiB"] = empty;
    state.counters["peak_MiB"] = peak;
    state.counters["snapshot_MiB"] = snapshot;
    state.counters["added_MiB"] = large - empty;
    state.counters["added_ratio"] = (large - empty) / snapshot;
    state.counters["peak_added_ratio"] = (peak - emptyPeak) / snapshot;
    state.counters["songs_settled"] = median(taken.songsSettled);
    state.counters["live_added_ratio"] = (median(taken.largeHeapInUseMiB) - median(taken.emptyHeapInUseMiB)) / snapshot;
    state.counters["heap_free_MiB"] = median(taken.largeHeapFreeMiB);
    state.counters["heap_mapped_MiB"] = median(taken.largeHeapMappedMiB);
}
BENCHMARK(BM_ResidentOnceSettled)->Arg(richSongs)->Arg(collectorSongs)->Iterations(1);

BENCHMARK(BM_StartToFirstRows)->Arg(richSongs)->Arg(collectorSongs)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lorvane

// This program's own entry, in place of the benchmark library's: with a child's first argument it
// is one launch of the application or one load of the store, measured by the parent.
int main(int argc, char** argv) {
    if (argc >= 5 && std::string_view(argv[1]) == lorvane::launchChild) return lorvane::runLaunch(argc, argv, argv[2]);
    if (argc >= 5 && std::string_view(argv[1]) == lorvane::loadChild) return lorvane::runLoad(argv[2], argv[4]);
    if (argc >= 5 && std::string_view(argv[1]) == lorvane::rowsChild) return lorvane::runRows(argc, argv, argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
