// Decoding the rich library's song rows as the store holds them, the ordinary way (argument 0) and
// with the song rows' fast decoder (argument 1), in batches laid out as the streamed read's.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Lorvane/storage/SongRowDecoder.h"
#include "RichStore.h"

namespace lorvane {
namespace {

void BM_DecodeSongRows(benchmark::State& state) {
    constexpr int songs = 20'000;
    std::string bytes;
    std::vector<std::size_t> ends;
    for (int n = 0; n < songs; ++n) {
        json::TextWriter writer(bytes);
        json::Coding<Track>::encode(writer, bench::richTrack(n, songs));
        ends.push_back(bytes.size());
    }
    bytes.append(SongRowDecoder::padding, ' ');
    const bool fast = state.range(0) == 1;
    for (auto _ : state) {
        SongRowDecoder decoder;
        std::vector<Track> decoded;
        decoded.reserve(ends.size());
        std::size_t begin = 0;
        for (std::size_t end : ends) {
            const std::string_view row = std::string_view(bytes).substr(begin, end - begin);
            decoded.push_back(fast ? decoder.decode(row, bytes.size() - begin) : json::decodeText<Track>(row));
            begin = end;
        }
        benchmark::DoNotOptimize(decoded.data());
    }
    state.SetItemsProcessed(state.iterations() * songs);
}
BENCHMARK(BM_DecodeSongRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lorvane
