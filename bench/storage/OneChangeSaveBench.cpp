// Time and allocations of one save of a single change on the large user (50,000 songs), as the
// writer thread commits it: a like in place, a like of a song new to the preferences, and a
// finished listening session put at the head of a full history, also after another connection's
// commit, when the store no longer trusts that its rows hold the list it saved last.
#include <benchmark/benchmark.h>

#include <optional>

#include "LorvaneCore/model/ListeningHistory.h"
#include "Lorvane/storage/LocalStore.h"
#include "Platform/sqlite/Database.h"
#include "LargeUser.h"
#include "../CountingNew.h"

namespace lorvane {
namespace {

using namespace bench;

enum Change { likeInPlace = 0, likeOfANewSong = 1, sessionRecorded = 2, sessionRecordedAfterAnotherWriter = 3 };

// The change the next save carries; `step` makes each one new.
void change(UserSnapshot& snapshot, Change kind, int step) {
    switch (kind) {
    case likeInPlace: {
        TrackPreference edited = snapshot.preferences[2'500];
        edited.affinity = step % 2 ? TrackAffinity::liked : TrackAffinity::disliked;
        snapshot.preferences.set(2'500, std::move(edited));
        break;
    }
    case likeOfANewSong: {
        // The rich user prefers every tenth song; the one after each is not yet preferred.
        TrackPreference preference{snapshot.library[10 * static_cast<std::size_t>(step) + 1], TrackAffinity::liked,
                                   Date(900'000'000 + step), std::nullopt, std::nullopt};
        snapshot.preferences.push_back(std::move(preference));
        break;
    }
    case sessionRecorded:
    case sessionRecordedAfterAnotherWriter: {
        ListeningSession session = snapshot.history[snapshot.history.size() / 2];
        session.id = uuid(900'000 + step);
        session.startedAt = Date(900'000'000 + 300.0 * step);
        session.endedAt = Date(900'000'000 + 300.0 * step + 200);
        snapshot.history = ListeningHistory::record(session, snapshot.history);
        break;
    }
    }
}

void BM_OneChangeSave(benchmark::State& state) {
    const auto kind = static_cast<Change>(state.range(0));
    Folder folder;
    LocalStore store(LocalStore::Location::folder(folder.path()));
    store.save(large());
    UserSnapshot changed = large();
    // Opened only where it writes: an idle second connection alone makes every save slower.
    std::optional<platform::sqlite::Database> other;
    if (kind == sessionRecordedAfterAnotherWriter) {
        other = platform::sqlite::Database::openFile(folder.path() / LocalStore::fileName);
        other->execute("CREATE TABLE benchOtherWriter (step INTEGER)");
    }
    std::size_t allocated = 0;
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        change(changed, kind, ++step);
        auto snapshot = std::make_shared<const UserSnapshot>(changed);
        if (other) other->execute("INSERT INTO benchOtherWriter VALUES (1)");
        state.ResumeTiming();
        const std::size_t before = bench::allocationCount();
        store.save(std::move(snapshot));
        allocated += bench::allocationCount() - before;
    }
    state.counters["allocations"] = benchmark::Counter(double(allocated), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneChangeSave)
    ->ArgName("change")
    ->Arg(likeInPlace)
    ->Arg(likeOfANewSong)
    ->Arg(sessionRecorded)
    ->Arg(sessionRecordedAfterAnotherWriter)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

}  // namespace
}  // namespace lorvane
