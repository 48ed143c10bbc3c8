// The local store with a large user: 50,000 library songs, 10,000 listening sessions and 5,000
// preferences. Loading it, saving it whole into an empty store, saving a one-preference change,
// and the journal work inside such a save.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>

#include "LorvaneCore/storage/RebuildUserSnapshot.h"
#include "LorvaneCore/storage/UserCloudJournal.h"
#include "Lorvane/storage/LocalStore.h"

namespace lorvane {
namespace {

UUID uuid(int n) {
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
    return *UUID::parse(text);
}

Track song(int n) {
    return Track(Track::Parts{.id = {std::to_string(1'000'000 + n), ResourceKind::song, ResourceOrigin::catalog},
                              .title = "Song title number " + std::to_string(n),
                              .artist = "Some Artist " + std::to_string(n % 700),
                              .album = "An Album " + std::to_string(n % 4000),
                              .duration = 215.5,
                              .isrc = "USABC" + std::to_string(n),
                              .trackNumber = n % 14 + 1,
                              .discNumber = 1});
}

UserSnapshot largeSnapshot() {
    UserSnapshot snapshot;
    for (int n = 0; n < 50'000; ++n) snapshot.library.push_back(song(n));
    for (int n = 0; n < 10'000; ++n) {
        snapshot.history.push_back({uuid(100'000 + n), song(n * 5), Date(700'000'000 - n * 200.0),
                                    Date(700'000'180 - n * 200.0), 180});
    }
    for (int n = 0; n < 5'000; ++n) {
        TrackPreference preference{song(n * 10), TrackAffinity::neutral, {}, {}, {}};
        preference.affinity = TrackAffinity::liked;
        preference.affinityUpdatedAt = Date(690'000'000 + n);
        snapshot.preferences.push_back(preference);
    }
    snapshot.librarySyncedAt = Date(700'000'000);
    return snapshot;
}

const UserSnapshot& large() {
    static const UserSnapshot snapshot = largeSnapshot();
    return snapshot;
}

class Folder {
public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lorvane-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~Folder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void BM_LoadLargeSnapshot(benchmark::State& state) {
    Folder folder;
    LocalStore(LocalStore::Location::folder(folder.path())).save(large());
    LocalStore store(LocalStore::Location::folder(folder.path()));
    for (auto _ : state) benchmark::DoNotOptimize(store.load());
}
BENCHMARK(BM_LoadLargeSnapshot)->Unit(benchmark::kMillisecond);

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
        changed.preferences[2'500].affinity = liked ? TrackAffinity::liked : TrackAffinity::disliked;
        store.save(changed);
    }
}
BENCHMARK(BM_SaveOnePreferenceChange)->Unit(benchmark::kMillisecond);

// The journal's share of that save: capturing the one change.
void BM_CaptureOnePreferenceChange(benchmark::State& state) {
    UserCloudJournal journal(uuid(1));
    journal.capture(UserSnapshot{}, large());
    UserSnapshot changed = large();
    changed.preferences[2'500].affinity = TrackAffinity::disliked;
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
    for (auto& preference : other.preferences) preference.affinity = TrackAffinity::disliked;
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
