// What a like costs against a whole save, for the rich 50,000-song user: the goals are a
// one-preference save at most 1/50 of a full save into an empty store and at most 2 times the
// engine's floor, one row of the same size rewritten in one commit on the same database, all
// measured in the same run. The floor with the journal's metadata row rewritten too is beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <time.h>

#include <chrono>
#include <functional>
#include <vector>

#include "../Timing.h"
#include "Lorvane/storage/LocalStore.h"
#include "Lorvane/storage/StorageAreaElements.h"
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
        {
            TrackPreference edited = changed.preferences[2'500];
            edited.affinity = liked ? TrackAffinity::liked : TrackAffinity::disliked;
            changed.preferences.set(2'500, std::move(edited));
        }
        likes.push_back(millisecondsOf([&] { store.save(changed); }, &likesCPU));
    }

    // The floors, on the same database as the store's own connection opens it: the liked
    // preference's row given a payload of the same size (one byte differs each time) in one
    // commit; and that row with the metadata row rewritten too.
    const std::string identity = storageIdentity(changed.preferences[2'500]);
    auto database = platform::sqlite::Database::openFile(folder.path() / LocalStore::fileName);
    database.execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA cache_size = -32768;");
    const std::string where = "WHERE area = 'preferences' AND identity = '" + identity + "'";
    const std::string flip = "UPDATE StorageEntityRecord SET payload = CAST(CASE WHEN substr(payload, 1, 1) = '{' THEN "
                             "'[' ELSE '{' END || substr(payload, 2) AS BLOB) " + where + ";";
    std::vector<double> floors;
    std::vector<double> journalFloors;
    for (int run = 0; run < 15; ++run) {
        floors.push_back(millisecondsOf([&] { database.execute("BEGIN; " + flip + " COMMIT;"); }));
        journalFloors.push_back(millisecondsOf([&] {
            database.execute("BEGIN; " + flip + " UPDATE StorageMetadataRecord SET librarySyncedAt = librarySyncedAt; COMMIT;");
        }));
    }

    const double like = median(likes);
    const double floor = median(floors);
    state.counters["full_ms"] = full;
    state.counters["like_ms"] = like;
    state.counters["floor_ms"] = floor;
    state.counters["floor_with_journal_ms"] = median(journalFloors);
    state.counters["full_per_like"] = full / like;  // goal: at least 50
    state.counters["like_per_floor"] = like / floor;  // goal: at most 2
    state.counters["full_cpu_ms"] = fullCPU;
    state.counters["like_cpu_ms"] = median(likesCPU);
    state.counters["full_per_like_cpu"] = fullCPU / median(likesCPU);
}
BENCHMARK(BM_OnePreferenceSaveAgainstFullSave)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
}  // namespace lorvane
