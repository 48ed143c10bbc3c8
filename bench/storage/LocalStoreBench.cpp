// The local store with a large user: 50,000 library songs, 10,000 listening sessions and 5,000
// preferences. Loading it, saving it whole into an empty store, saving a one-preference change,
// and the journal work inside such a save.
#include <benchmark/benchmark.h>

#include <array>
#include <fstream>
#include <string>

#include "LorvaneCore/storage/RebuildUserSnapshot.h"
#include "LorvaneCore/storage/UserCloudJournal.h"
#include "Lorvane/storage/LibraryCreditChecks.h"
#include "Lorvane/storage/LocalStore.h"
#include "Lorvane/storage/StorageAreaElements.h"
#include "Lorvane/storage/StoreContext.h"
#include "LargeUser.h"

namespace lorvane {
namespace {

using namespace bench;

void BM_LoadLargeSnapshot(benchmark::State& state) {
    Folder folder;
    LocalStore(LocalStore::Location::folder(folder.path())).save(large());
    LocalStore store(LocalStore::Location::folder(folder.path()));
    for (auto _ : state) benchmark::DoNotOptimize(store.load());
}
BENCHMARK(BM_LoadLargeSnapshot)->Unit(benchmark::kMillisecond);

// The read alone, without decoding: the rows of every area a load reads. Argument 0 walks each
// area's position index (a lookup in the table per row); 1 reads the table once in its own order,
// as the load does.
void BM_ReadLargeSnapshotRows(benchmark::State& state) {
    Folder folder;
    LocalStore(LocalStore::Location::folder(folder.path())).save(large());
    StoreContext context(platform::sqlite::Database::openFile(folder.path() / LocalStore::fileName), Log("Storage", nullptr));
    std::vector<std::string_view> areas;
    forEachStorageArea([&](StorageArea area, auto) { areas.push_back(rawValue(area)); });
    areas.push_back(LibraryCreditChecks::areaText);
    const bool inTableOrder = state.range(0) == 1;
    for (auto _ : state) {
        if (inTableOrder) {
            benchmark::DoNotOptimize(context.fetchLoadedRows(areas));
        } else {
            for (std::string_view area : areas) benchmark::DoNotOptimize(context.fetchRows(area));
        }
    }
}
BENCHMARK(BM_ReadLargeSnapshotRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveLargeSnapshotIntoEmptyStore(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Folder folder;
        LocalStore store(LocalStore::Location::folder(folder.path()));
        store.load();
        state.ResumeTiming();
        store.save(large());
    }
}
BENCHMARK(BM_SaveLargeSnapshotIntoEmptyStore)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveOnePreferenceChange(benchmark::State& state) {
    Folder folder;
    LocalStore store(LocalStore::Location::folder(folder.path()));
    store.save(large());
    UserSnapshot changed = large();
    bool liked = true;
    for (auto _ : state) {
        liked = !liked;
        {
            TrackPreference edited = changed.preferences[2'500];
            edited.affinity = liked ? TrackAffinity::liked : TrackAffinity::disliked;
            changed.preferences.set(2'500, std::move(edited));
        }
        store.save(changed);
    }
}
BENCHMARK(BM_SaveOnePreferenceChange)->Unit(benchmark::kMillisecond);

// An artist refresh that found nothing new: every library song checked again with one new date,
// its credits as they were. Each iteration is the next week's refresh.
void BM_SaveRefreshThatFoundNothingNew(benchmark::State& state) {
    Folder folder;
    LocalStore store(LocalStore::Location::folder(folder.path()));
    store.save(large());
    double week = 0;
    for (auto _ : state) {
        state.PauseTiming();
        week += 1;
        UserSnapshot refreshed = large();
        for (Track& track : refreshed.library.edit()) track.libraryArtistCreditsCheckedAt = Date(800'000'000 + 604'800 * week);
        state.ResumeTiming();
        store.save(refreshed);
    }
}
BENCHMARK(BM_SaveRefreshThatFoundNothingNew)->Unit(benchmark::kMillisecond)->Iterations(4);

// An import whose every song came back changed, as the launch bench's store does: the library
// area rewritten whole with a new import date, in one save. Each iteration replaces the library
// the previous one wrote. Beside the time, how much the process's peak grew during the saves
// (read it in a first repetition only: the peak is the whole process's).
void BM_SaveAnImportThatChangedEverySong(benchmark::State& state) {
    Folder folder;
    LocalStore store(LocalStore::Location::folder(folder.path()));
    store.save(large());
    std::array<UserSnapshot, 2> imports{large(), large()};
    for (std::size_t n = 0; n < imports.size(); ++n) {
        for (Track& track : imports[n].library.edit()) track.title += n == 0 ? " (Remastered)" : " (Live)";
        imports[n].librarySyncedAt = Date(800'000'000.0 + 86'400.0 * static_cast<double>(n));
    }
    const auto peakKiB = [] {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
        }
        return 0L;
    };
    const long peakBefore = peakKiB();
    std::size_t next = 0;
    for (auto _ : state) {
        store.save(imports[next]);
        next = 1 - next;
    }
    state.counters["peak_grew_MiB"] = static_cast<double>(peakKiB() - peakBefore) / 1024.0;
}
BENCHMARK(BM_SaveAnImportThatChangedEverySong)->Unit(benchmark::kMillisecond)->Iterations(4);

// The journal's share of that save: capturing the one change.
void BM_CaptureOnePreferenceChange(benchmark::State& state) {
    UserCloudJournal journal(uuid(1));
    journal.capture(UserSnapshot{}, large());
    UserSnapshot changed = large();
    {
        TrackPreference edited = changed.preferences[2'500];
        edited.affinity = TrackAffinity::disliked;
        changed.preferences.set(2'500, std::move(edited));
    }
    const UserSnapshot* from = &large();
    const UserSnapshot* to = &changed;
    for (auto _ : state) {
        journal.capture(*from, *to);
        std::swap(from, to);
    }
}
BENCHMARK(BM_CaptureOnePreferenceChange)->Unit(benchmark::kMillisecond);

// Merging another device's full replica and rebuilding the snapshot from it.
void BM_MergeAndRebuild(benchmark::State& state) {
    UserCloudJournal local(uuid(1));
    local.capture(UserSnapshot{}, large());
    UserCloudJournal remote(uuid(2));
    UserSnapshot other = large();
    std::vector<TrackPreference> all = other.preferences.toVector();
    for (auto& preference : all) preference.affinity = TrackAffinity::disliked;
    other.preferences = std::move(all);
    remote.capture(UserSnapshot{}, other);
    for (auto _ : state) {
        UserCloudJournal merged = local;
        merged.apply(remote.replica);
        benchmark::DoNotOptimize(rebuildUserSnapshot(large(), merged.replica));
    }
}
BENCHMARK(BM_MergeAndRebuild)->Unit(benchmark::kMillisecond);

// The journal's text as a save writes it: values written before keep their text.
void BM_JournalTextOnSave(benchmark::State& state) {
    UserCloudJournal journal(uuid(1));
    journal.capture(UserSnapshot{}, large());
    journal.jsonText();
    for (auto _ : state) benchmark::DoNotOptimize(journal.jsonText());
}
BENCHMARK(BM_JournalTextOnSave)->Unit(benchmark::kMillisecond);

// Reading the journal back, which a save no longer does while no one else writes the file.
void BM_DecodeJournal(benchmark::State& state) {
    UserCloudJournal journal(uuid(1));
    journal.capture(UserSnapshot{}, large());
    const std::string text = json::encodeText(journal);
    state.counters["bytes"] = static_cast<double>(text.size());
    for (auto _ : state) benchmark::DoNotOptimize(json::decodeText<UserCloudJournal>(text));
}
BENCHMARK(BM_DecodeJournal)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lorvane
