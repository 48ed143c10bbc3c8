// What a run of likes costs the store's files right after an import, as the writer thread saves
// them: the bytes each like writes to the store's files (the log and, when the log is copied back,
// the database) and how much the database file grows over twelve likes. The liked songs are
// neighbours in the journal's order, as songs liked one after another down a list often are.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Lorvane/storage/LocalStore.h"
#include "Platform/sqlite/Database.h"
#include "LargeUser.h"
#include "../Timing.h"

namespace lorvane {
namespace likes_after_import_bench {
namespace {

using namespace bench;

// Bytes this process has handed to write calls so far (every file: only the store writes here).
std::uint64_t bytesWritten() {
    std::ifstream io("/proc/self/io");
    std::string name;
    std::uint64_t value = 0;
    while (io >> name >> value) {
        if (name == "wchar:") return value;
    }
    return 0;
}

// The database file's size once the log is copied back into it, as it stands between sessions.
std::uintmax_t settledFileSize(const std::filesystem::path& folder) {
    auto database = platform::sqlite::Database::openFile(folder / LocalStore::fileName);
    database.checkpointAndEmptyLog();
    return std::filesystem::file_size(folder / LocalStore::fileName);
}

constexpr int likes = 12;

void BM_LikesAfterImport(benchmark::State& state) {
    const int songs = int(state.range(0));
    const UserSnapshot imported = richSnapshot(songs);
    std::vector<double> written;
    std::vector<double> growth;
    for (auto _ : state) {
        Folder folder;
        LocalStore store(LocalStore::Location::folder(folder.path()));
        store.load();
        store.save(imported);
        const std::uintmax_t before = settledFileSize(folder.path());
        UserSnapshot current = imported;
        // Songs a tenth of the way from the end, past every tenth one, which the user prefers
        // already: their ids sort one after another.
        const int base = songs / 10 * 9;
        for (int like = 0, song = base + 1; like < likes; ++like, ++song) {
            if (song % 10 == 0) ++song;
            current.preferences.push_back(TrackPreference{current.library[std::size_t(song)], TrackAffinity::liked,
                                                          Date(900'000'000 + like), std::nullopt, std::nullopt});
            auto snapshot = std::make_shared<const UserSnapshot>(current);
            const std::uint64_t start = bytesWritten();
            store.save(std::move(snapshot));
            written.push_back(double(bytesWritten() - start));
        }
        growth.push_back(double(settledFileSize(folder.path())) - double(before));
    }
    state.counters["like_written_kib"] = median(written) / 1024;  // goal: at most 1024 for each like
    state.counters["like_written_max_kib"] = *std::max_element(written.begin(), written.end()) / 1024;
    state.counters["likes_over_1mib"] = double(std::count_if(written.begin(), written.end(), [](double bytes) { return bytes > 1024.0 * 1024.0; }));
    state.counters["file_growth_kib"] = median(growth) / 1024;  // goal: at most 2048 over the twelve
}
BENCHMARK(BM_LikesAfterImport)
    ->ArgName("songs")
    ->Arg(richSongs)
    ->Arg(collectorSongs)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace likes_after_import_bench
}  // namespace lorvane
