// Decoding the local store's rows of the rich 50,000-song user (library songs, listening sessions,
// preferences), each row's text read straight into its value against the tree read of the same
// text, in rows per second of CPU time.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "LargeSnapshot.h"
#include "LorvaneCore/foundation/JsonCursor.h"

namespace lorvane {
namespace {

template <class List>
std::vector<std::string> rowTexts(const List& list) {
    std::vector<std::string> rows;
    for (const auto& element : list) rows.push_back(json::encodeText(element));
    return rows;
}

const UserSnapshot& snapshot() {
    static const UserSnapshot large = bench::largeSnapshot();
    return large;
}

template <class T>
void decodeRows(benchmark::State& state, const std::vector<std::string>& rows, bool direct) {
    for (auto _ : state) {
        std::vector<T> values;
        values.reserve(rows.size());
        for (const std::string& row : rows) {
            values.push_back(direct ? json::decodeText<T>(row) : json::Coding<T>::decode(json::parse(row)));
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows.size()));
}

void BM_LibraryRows(benchmark::State& state) {
    static const auto rows = rowTexts(snapshot().library.items());
    decodeRows<Track>(state, rows, state.range(0) == 1);
}
BENCHMARK(BM_LibraryRows)->ArgName("direct")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HistoryRows(benchmark::State& state) {
    static const auto rows = rowTexts(snapshot().history.items());
    decodeRows<ListeningSession>(state, rows, state.range(0) == 1);
}
BENCHMARK(BM_HistoryRows)->ArgName("direct")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PreferenceRows(benchmark::State& state) {
    static const auto rows = rowTexts(snapshot().preferences);
    decodeRows<TrackPreference>(state, rows, state.range(0) == 1);
}
BENCHMARK(BM_PreferenceRows)->ArgName("direct")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lorvane
