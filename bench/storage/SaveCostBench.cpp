// What a like costs against a whole save, for the large user: the goal is a one-preference save
// at most 1/50 of a full save into an empty store, both measured in the same run. The engine's own
// floor for such a change (one row and the metadata row rewritten in place) is shown beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <time.h>

#include <chrono>
#include <functional>
#include <vector>

#include "Lorvane/storage/LocalStore.h"
#include "LargeUser.h"
#include "Platform/sqlite/Database.h"

namespace lorvane {
namespace {

using namespace bench;
using Clock = std::chrono::steady_clock;

double cpuMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Wall time; the processor time of the same work is added to `cpu`. The wall time holds the
// disk's flushes, which on a shared machine vary by tens of milliseconds.
double millisecondsOf(const std::function<void()>& work, std::vector<double>* cpu = nullptr) {
    const double cpuStart = cpuMilliseconds();
    const auto start = Clock::now();
    work();
    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (cpu) cpu->push_back(cpuMilliseconds() - cpuStart);
    return wall;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A full save of the large user into an empty store, median of three: wall and processor time.
std::pair<double, double> fullSaveMilliseconds() {
    std::vector<double> times;
    std::vector<double> cpu;
    for (int run = 0; run < 3; ++run) {
        Folder folder;
        LocalStore store(LocalStore::Location::folder(folder.path()));
        store.load();
        times.push_back(millisecondsOf([&] { store.save(large()); }, &cpu));
    }
    return {median(times), median(cpu)};
}

void BM_OnePreferenceSaveAgainstFullSave(benchmark::State& state) {
    const auto [full, fullCPU] = fullSaveMilliseconds();

    Folder folder;
    LocalStore store(LocalStore::Location::folder(folder.path()));
    store.save(large());
    UserSnapshot changed = large();
    bool liked = true;
    std::vector<double> likes;
    std::vector<double> likesCPU;
    for (auto _ : state) {
        liked = !liked;
        changed.preferences[2'500].affinity = liked ? TrackAffinity::liked : TrackAffinity::disliked;
        likes.push_back(millisecondsOf([&] { store.save(changed); }, &likesCPU));
    }

    // The floor: the same database, one preference row and a few hundred bytes of the metadata
    // row rewritten in one commit.
    auto database = platform::sqlite::Database::openFile(folder.path() / LocalStore::fileName);
    database.execute("PRAGMA synchronous = FULL;");
    std::vector<double> floors;
    for (int run = 0; run < 9; ++run) {
        floors.push_back(millisecondsOf([&] {
            database.execute("BEGIN; UPDATE StorageEntityRecord SET payload = payload || '' WHERE key = "
                             "'preferences:song:catalog:1025000'; "
                             "UPDATE StorageMetadataRecord SET librarySyncedAt = librarySyncedAt; COMMIT;");
        }));
    }

    const double like = median(likes);
    state.counters["full_ms"] = full;
    state.counters["like_ms"] = like;
    state.counters["floor_ms"] = median(floors);
    state.counters["full_per_like"] = full / like;  // goal: at least 50
    state.counters["full_cpu_ms"] = fullCPU;
    state.counters["like_cpu_ms"] = median(likesCPU);
    state.counters["full_per_like_cpu"] = fullCPU / median(likesCPU);
}
BENCHMARK(BM_OnePreferenceSaveAgainstFullSave)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
}  // namespace lorvane
