// The program's launch with an empty store and with the 50,000-song store: from process start to
// the first drawn window, from that window to the published snapshot (against the store's load
// alone), and the resident memory once loaded (against the snapshot's JSON text). Each launch is
// a child process of this benchmark running the program's own launch on a fresh copy of a data
// home; one series of rounds, alternating the two stores so both see the same load of the
// machine, gives the figures of all three.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QProcessEnvironment>

#include "../storage/LargeUser.h"
#include "Lorvane/app/AppLaunch.h"
#include "Lorvane/app/ContainerBootstrap.h"
#include "Lorvane/storage/LocalStore.h"
#include "LorvaneCore/foundation/Json.h"

extern char** environ;

namespace lorvane {
namespace {

using namespace bench;
using Clock = std::chrono::steady_clock;

constexpr int rounds = 21;

std::int64_t monotonicNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

std::int64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0;
    std::int64_t resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// ---- The children. A launch: the application's launch as the executable runs it (without its
// signal handling and without the update checker's network), writing to its report file when its
// window was first drawn, when the model was built, when the snapshot was published and the
// resident memory once the data is loaded. A load: the store's load alone, in a process as fresh
// as the launch's, so both pay the same first touches of their memory.

constexpr std::string_view launchChild = "--launch-child";
constexpr std::string_view loadChild = "--load-child";

int runLaunch(int argc, char** argv, const std::string& reportFile) {
    QApplication application(argc, argv);
    AppLaunch::configure(application);
    std::optional<AppLaunch::Environment> environment =
        AppLaunch::forProcess(QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment());
    if (!environment) return 2;
    environment->updateSite.reset();
    AppLaunch launch(std::move(*environment));

    std::int64_t shown = 0;
    std::int64_t built = 0;
    std::int64_t published = 0;
    QObject::connect(&launch, &AppLaunch::windowShown, [&] { shown = monotonicNanoseconds(); });
    QObject::connect(&launch, &AppLaunch::modelBuilt, [&] {
        built = monotonicNanoseconds();
        UserData& userData = launch.model()->userData();
        QObject::connect(&userData, &UserData::snapshotChanged, [&] {
            if (published == 0) published = monotonicNanoseconds();
        });
        // The settings load right after the store opened: the data is in memory by then.
        QObject::connect(&userData, &UserData::settingsLoadedChanged, [&] {
            std::ofstream(reportFile) << shown << ' ' << built << ' ' << published << ' ' << residentBytes() << '\n';
            QCoreApplication::quit();
        });
    });
    launch.show();
    return QApplication::exec();
}

int runLoad(const std::string& reportFile, const std::filesystem::path& dataHome) {
    const Container container = Container::at(dataHome / std::string(ContainerBootstrap::releaseBundleIdentifier));
    const std::int64_t began = monotonicNanoseconds();
    benchmark::DoNotOptimize(LocalStore(LocalStore::Location::inContainer(container)).load());
    std::ofstream(reportFile) << monotonicNanoseconds() - began << '\n';
    return 0;
}

// ---- The parent: data homes, children, medians.

class StoreHome {
public:
    explicit StoreHome(const UserSnapshot& snapshot) {
        const Container container = ContainerBootstrap::prepare(std::string(ContainerBootstrap::releaseBundleIdentifier),
                                                                folder_.path());
        LocalStore(LocalStore::Location::inContainer(container)).save(snapshot);
    }
    const std::filesystem::path& path() const { return folder_.path(); }

private:
    Folder folder_;
};

// Runs this program as a child of the given kind on a fresh copy of home; answers the moment it
// was started and what it reported, or fails the benchmark.
class Child {
public:
    Child(const Folder& scratch) : scratch_(scratch) {}

    std::optional<std::pair<std::int64_t, std::string>> run(std::string_view kind, const StoreHome& home,
                                                           benchmark::State& state) const {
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
        if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::ifstream log(output);
            std::cerr << log.rdbuf();
            state.SkipWithError("a child did not end well");
            return std::nullopt;
        }
        std::ifstream in(reportFile);
        std::stringstream report;
        report << in.rdbuf();
        return std::pair(started, report.str());
    }

private:
    const Folder& scratch_;
};

struct LaunchReport {
    double startToShownMs = 0;
    // Building the model, part of the next figure.
    double shownToBuiltMs = 0;
    // None when the snapshot stayed empty (nothing to publish).
    std::optional<double> shownToPublishedMs;
    double residentMiB = 0;
};

std::optional<LaunchReport> launchOnce(const Child& child, const StoreHome& home, benchmark::State& state) {
    const auto ran = child.run(launchChild, home, state);
    if (!ran) return std::nullopt;
    std::istringstream in(ran->second);
    std::int64_t shown = 0;
    std::int64_t built = 0;
    std::int64_t published = 0;
    std::int64_t resident = 0;
    if (!(in >> shown >> built >> published >> resident) || shown == 0) {
        state.SkipWithError("a launch did not report");
        return std::nullopt;
    }
    LaunchReport result;
    result.startToShownMs = double(shown - ran->first) / 1e6;
    result.shownToBuiltMs = double(built - shown) / 1e6;
    if (published != 0) result.shownToPublishedMs = double(published - shown) / 1e6;
    result.residentMiB = double(resident) / (1024.0 * 1024.0);
    return result;
}

std::optional<double> loadOnce(const Child& child, const StoreHome& home, benchmark::State& state) {
    const auto ran = child.run(loadChild, home, state);
    if (!ran) return std::nullopt;
    std::istringstream in(ran->second);
    std::int64_t nanoseconds = 0;
    if (!(in >> nanoseconds)) {
        state.SkipWithError("a load did not report");
        return std::nullopt;
    }
    return double(nanoseconds) / 1e6;
}

// The same load in this process, whose memory earlier rounds have already touched.
double loadHere(const StoreHome& home) {
    const Container container = Container::at(home.path() / std::string(ContainerBootstrap::releaseBundleIdentifier));
    const auto began = Clock::now();
    benchmark::DoNotOptimize(LocalStore(LocalStore::Location::inContainer(container)).load());
    return std::chrono::duration<double, std::milli>(Clock::now() - began).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Every figure of the three benchmarks, from one series of alternating launches.
struct Samples {
    std::vector<double> emptyShownMs, largeShownMs, largeBuiltMs, largePublishedMs, loadAloneMs, loadHereMs, emptyResidentMiB, largeResidentMiB;
    double jsonMiB = 0;
    bool failed = false;
};

const Samples& samples(benchmark::State& state) {
    static std::optional<Samples> kept;
    if (kept) return *kept;
    Samples& taken = kept.emplace();
    // The children run off screen, on the demo form, with no cloud folder.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (const char* variable : {"LORVANE_CLOUD_FOLDER", "LORVANE_DEVELOPER_TOKEN", "LORVANE_MUSIC_USER_TOKEN"}) {
        ::unsetenv(variable);
    }
    const StoreHome empty{UserSnapshot{}};
    const StoreHome large{bench::large()};
    taken.jsonMiB = double(json::encodeText(bench::large()).size()) / (1024.0 * 1024.0);
    const Folder scratch;
    const Child child(scratch);
    for (int round = 0; round < rounds && !taken.failed; ++round) {
        // Each store goes first in every other round, so neither always follows the other.
        std::optional<LaunchReport> fromEmpty;
        std::optional<LaunchReport> fromLarge;
        if (round % 2 == 0) fromEmpty = launchOnce(child, empty, state);
        fromLarge = launchOnce(child, large, state);
        if (round % 2 == 1) fromEmpty = launchOnce(child, empty, state);
        const std::optional<double> loadAlone = loadOnce(child, large, state);
        if (!fromEmpty || !fromLarge || !fromLarge->shownToPublishedMs || !loadAlone) {
            taken.failed = true;
            break;
        }
        taken.emptyShownMs.push_back(fromEmpty->startToShownMs);
        taken.largeShownMs.push_back(fromLarge->startToShownMs);
        taken.largeBuiltMs.push_back(fromLarge->shownToBuiltMs);
        taken.largePublishedMs.push_back(*fromLarge->shownToPublishedMs);
        taken.loadAloneMs.push_back(*loadAlone);
        taken.loadHereMs.push_back(loadHere(large));
        taken.emptyResidentMiB.push_back(fromEmpty->residentMiB);
        taken.largeResidentMiB.push_back(fromLarge->residentMiB);
    }
    return taken;
}

// Reports figures measured before the loop, as one iteration of the given time.
void reportTime(benchmark::State& state, double milliseconds) {
    for (auto _ : state) state.SetIterationTime(milliseconds / 1000.0);
}

// The samples, or null with the benchmark skipped when a launch failed.
const Samples* launchedSamples(benchmark::State& state) {
    const Samples& taken = samples(state);
    if (!taken.failed) return &taken;
    state.SkipWithError("a launch failed");
    return nullptr;
}

// Goal: the 50,000-song store within 1.2 times the empty one.
void BM_StartToWindowShown(benchmark::State& state) {
    const Samples* measured = launchedSamples(state);
    if (measured == nullptr) return;
    const Samples& taken = *measured;
    const double empty = median(taken.emptyShownMs);
    const double large = median(taken.largeShownMs);
    reportTime(state, large);
    state.counters["empty_ms"] = empty;
    state.counters["large_ms"] = large;
    state.counters["ratio"] = large / empty;
}
BENCHMARK(BM_StartToWindowShown)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Goal: within 1.3 times LocalStore.load (opening the store and loading it) alone, in a fresh
// process like the launch's; ratio_here compares with the load in this benchmark's warm process.
void BM_ShownToSnapshotPublished(benchmark::State& state) {
    const Samples* measured = launchedSamples(state);
    if (measured == nullptr) return;
    const Samples& taken = *measured;
    const double published = median(taken.largePublishedMs);
    const double loadAlone = median(taken.loadAloneMs);
    reportTime(state, published);
    state.counters["published_ms"] = published;
    const double loadHere = median(taken.loadHereMs);
    state.counters["load_alone_ms"] = loadAlone;
    state.counters["load_here_ms"] = loadHere;
    state.counters["model_ms"] = median(taken.largeBuiltMs);
    state.counters["ratio"] = published / loadAlone;
    state.counters["ratio_here"] = published / loadHere;
}
BENCHMARK(BM_ShownToSnapshotPublished)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Goal: at most 2 times the snapshot's JSON text. The empty store's figure is the program
// without a library, so the difference is what the library costs.
void BM_ResidentOnceLoaded(benchmark::State& state) {
    const Samples* measured = launchedSamples(state);
    if (measured == nullptr) return;
    const Samples& taken = *measured;
    const double large = median(taken.largeResidentMiB);
    const double empty = median(taken.emptyResidentMiB);
    for (auto _ : state) {
    }
    state.counters["resident_MiB"] = large;
    state.counters["empty_resident_MiB"] = empty;
    state.counters["json_MiB"] = taken.jsonMiB;
    state.counters["ratio"] = large / taken.jsonMiB;
    state.counters["added_ratio"] = (large - empty) / taken.jsonMiB;
}
BENCHMARK(BM_ResidentOnceLoaded)->Iterations(1);

}  // namespace
}  // namespace lorvane

// This program's own entry, in place of the benchmark library's: with a child's first argument it
// is one launch of the application or one load of the store, measured by the parent.
int main(int argc, char** argv) {
    if (argc >= 5 && std::string_view(argv[1]) == lorvane::launchChild) return lorvane::runLaunch(argc, argv, argv[2]);
    if (argc >= 5 && std::string_view(argv[1]) == lorvane::loadChild) return lorvane::runLoad(argv[2], argv[4]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
