// Reading the rich 50,000-song store in a fresh process, as a start does: every page the read
// touches is new to the process, which a warm, repeated load in one process never shows. Argument
// 0 is the exact read (all rows fetched, then decoded), 1 the streamed read a load now takes.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "Lorvane/storage/ExactLoad.h"
#include "Lorvane/storage/LocalStore.h"
#include "Lorvane/storage/StoreContext.h"
#include "Lorvane/storage/StreamedLoad.h"
#include "LargeUser.h"

namespace lorvane {
namespace {

using namespace bench;

// The store is written by a child too: the parent's heap stays small, so the measured children
// copy none of it on write.
void writeRichStore(const std::filesystem::path& folder) {
    const pid_t writer = ::fork();
    if (writer == 0) {
        LocalStore(LocalStore::Location::folder(folder)).save(richSnapshot(richSongs));
        std::_Exit(0);
    }
    int status = 0;
    ::waitpid(writer, &status, 0);
}

void BM_ReadRichStoreInFreshProcess(benchmark::State& state) {
    Folder folder;
    writeRichStore(folder.path());
    const bool streamed = state.range(0) == 1;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t reader = ::fork();
        if (reader == 0) {
            platform::sqlite::Database database = platform::sqlite::Database::openFile(folder.path() / LocalStore::fileName);
            // As the store opens it: the cache a save reads the journal through.
            database.execute("PRAGMA journal_mode = WAL; PRAGMA cache_size = -32768;");
            const Log log("Storage", nullptr);
            StoreContext context(std::move(database), log);
            UserSnapshot snapshot;
            std::vector<LoadedRow> creditRows;
            const bool read = streamed ? StreamedLoad::read(context, snapshot, creditRows, log)
                                       : (creditRows = ExactLoad::read(context, snapshot), true);
            std::_Exit(read && snapshot.library.size() == static_cast<std::size_t>(richSongs) ? 0 : 1);
        }
        int status = 0;
        ::waitpid(reader, &status, 0);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the read failed");
        state.SetIterationTime(elapsed.count());
    }
}
BENCHMARK(BM_ReadRichStoreInFreshProcess)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace lorvane
