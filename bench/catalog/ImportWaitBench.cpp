// The main thread's longest wait during an import of the demo library (200 songs) on a slow disk:
// every flush takes as many milliseconds as the argument says (fsync is wrapped for this program,
// see bench/CMakeLists.txt), and a Settings switch is being written as the import starts. Each turn
// of the main loop is timed; the settings and store writes run on threads of their own, untimed,
// as in the program. 0 gives the same import's longest turn on a disk that is not slow.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <thread>

#include <QCoreApplication>

#include "Lorvane/access/AppleLibraryPageGateway.h"
#include "Lorvane/access/Library.h"
#include "Lorvane/catalog/MusicCatalogService.h"
#include "Lorvane/storage/UserData.h"
#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneCore/access/AccessFailureLog.h"
#include "LorvaneCore/foundation/StreamLogSink.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "Platform/music/DemoMusicAccount.h"
#include "Platform/music/DemoMusicService.h"

namespace {

std::atomic<int> flushMilliseconds{0};

}  // namespace

extern "C" int __real_fsync(int fd);  // NOLINT(bugprone-reserved-identifier)

// A disk that takes its time for every flush while the bench says so.
extern "C" int __wrap_fsync(int fd) {  // NOLINT(bugprone-reserved-identifier)
    if (const int slow = flushMilliseconds) std::this_thread::sleep_for(std::chrono::milliseconds(slow));
    return __real_fsync(fd);
}

namespace lorvane {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The store's writer hands its results to the main loop through Qt's queued calls.
QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "bench_catalog";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

// Background work on a thread per job; the callers resume when the main loop collects the ends.
class ThreadWork final : public async::BackgroundWork {
public:
    ~ThreadWork() override {
        for (std::thread& thread : threads_) thread.join();
    }
    async::Task<void> run(std::function<void()> job) override {
        co_await async::withContinuation<void>([this, &job](async::Continuation<void> caller) {
            auto end = std::make_shared<End>(End{std::move(caller), nullptr});
            threads_.emplace_back([this, job = std::move(job), end] {
                try {
                    job();
                } catch (...) {
                    end->error = std::current_exception();
                }
                std::lock_guard lock(mutex_);
                ended_.push_back(end);
            });
            ++out_;
        });
    }
    // Resumes the callers of the jobs ended so far; answers whether any job is still out.
    bool collect() {
        std::deque<std::shared_ptr<End>> ended;
        {
            std::lock_guard lock(mutex_);
            ended.swap(ended_);
        }
        for (const auto& end : ended) {
            --out_;
            if (end->error) {
                end->caller.resumeThrowing(end->error);
            } else {
                end->caller.resume();
            }
        }
        return out_ > 0;
    }

private:
    struct End {
        async::Continuation<void> caller;
        std::exception_ptr error;
    };
    std::mutex mutex_;
    std::deque<std::shared_ptr<End>> ended_;
    std::vector<std::thread> threads_;
    int out_ = 0;
};

struct Status final : StatusLine {
    const std::optional<std::string>& statusMessage() const override { return line; }
    void setStatusMessage(std::optional<std::string> message) override { line = std::move(message); }
    std::optional<std::string> line;
};

void MainThreadLongestWaitDuringAnImportOnASlowDisk(benchmark::State& state) {
    application();
    for (auto _ : state) {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("lorvane-import-wait-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        Clock::duration longest{0};
        {
            platform::DemoCatalog catalog;
            catalog.growLibrary(200);
            async::ManualExecutor executor;
            async::ManualClock clock{executor};
            ManualWallClock wallClock{Date(800000000)};
            const auto sink = std::make_shared<StreamLogSink>(std::cerr);
            AppleTraffic traffic{clock, executor, importLogger(sink)};
            platform::DemoMusicDataClient client{catalog};
            platform::DemoMusicService music{client};
            platform::DemoMusicAccount account;
            MusicCatalogService service{music, account, traffic, wallClock, executor, std::nullopt,
                                        [] { return std::string("en_US"); }};
            service.webSongImport = AppleLibraryPageGateway::makeSongImport(client, account, traffic);
            service.webPlaylistImport = AppleLibraryPageGateway::makePlaylistImport(client, account, traffic);

            ThreadWork work;
            UserData::Environment environment;
            environment.applicationSupport = folder / "support";
            environment.settingsWork = &work;
            environment.executor = &executor;
            UserData data(SettingsStore::Location::folder(folder / "settings"), std::move(environment));
            data.openStore(folder / "store");
            data.loadSettings(false);
            AccessState access(false);
            access.setIsAuthorized(true);
            Status status;
            Library library(data, service,
                            Library::Environment{.executor = executor, .clock = wallClock, .logSink = sink,
                                                 .artworkTrust = {}, .artworkBroker = nullptr, .access = access,
                                                 .status = status, .work = &work});
            // Runs the main loop until nothing is left, timing each of its turns.
            const auto runAll = [&](const async::TaskHandle<void>* until) {
                for (;;) {
                    bool ran = false;
                    for (;;) {
                        const auto start = Clock::now();
                        const bool one = executor.runOne();
                        longest = std::max(longest, Clock::now() - start);
                        if (!one) break;
                        ran = true;
                    }
                    const auto start = Clock::now();
                    QCoreApplication::processEvents();
                    longest = std::max(longest, Clock::now() - start);
                    const bool out = work.collect();
                    if (data.writer()->worksOut() > 0 || out) {
                        std::this_thread::sleep_for(1ms);
                        continue;
                    }
                    if (until && !until->isFinished()) {
                        if (!ran) clock.advance(1s);
                        continue;
                    }
                    if (!ran && executor.pendingCount() == 0) return;
                }
            };
            SettingsEnvelope importing = data.settingsEnvelope();
            importing.settings.importLibrary = true;
            data.writeSettingsEnvelope(importing);
            runAll(nullptr);
            // A first import pays what any first use does (the collation, the caches): the one timed is the next.
            const async::TaskHandle<void> first = async::spawn(executor, library.sync());
            runAll(&first);
            longest = Clock::duration{0};

            flushMilliseconds = int(state.range(0));
            // The user turns a switch on just before the import starts: its write is on the disk.
            SettingsEnvelope switched = data.settingsEnvelope();
            switched.settings.contributesToListeningHistory = true;
            data.writeSettingsEnvelope(switched);
            const async::TaskHandle<void> sync = async::spawn(executor, library.sync());
            runAll(&sync);
            flushMilliseconds = 0;
            if (!data.snapshot().librarySyncedAt) state.SkipWithError("the import did not end");
        }
        std::filesystem::remove_all(folder);
        state.counters["longestWaitMs"] = std::chrono::duration<double, std::milli>(longest).count();
    }
}
BENCHMARK(MainThreadLongestWaitDuringAnImportOnASlowDisk)->Arg(0)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace lorvane
