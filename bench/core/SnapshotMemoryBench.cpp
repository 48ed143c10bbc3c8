// Memory that holding a decoded rich user snapshot (50,000 and 200,000 songs) takes, against the size of its JSON text:
// resident after the decode (the text dropped) and the peak during it. Each measurement runs in
// a fresh process (this program started again), whose heap nothing before has touched.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "LargeSnapshot.h"

namespace lorvane {
namespace {

// Names the text file and the pipe of a measuring process.
constexpr const char* childVariable = "LORVANE_SNAPSHOT_MEMORY_CHILD";

// Bytes of one "Vm…:  123 kB" line of /proc/self/status.
double statusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0) return std::stod(line.substr(length + 1)) * 1024.0;
    }
    return 0;
}

struct Figures {
    double resident = 0;         // growth of VmRSS from before the text was read to after the decode
    double peak = 0;             // growth of VmHWM over the same span
    double residentTrimmed = 0;  // the same after malloc_trim: the decoded values without free pages
};

// The measuring process: reads the text as the store would, decodes it, drops the text.
void measure(const char* path, int out) {
    const double baseRSS = statusBytes("VmRSS:");
    Figures figures;
    {
        std::ifstream file(path, std::ios::binary);
        auto text = std::make_unique<std::string>(std::filesystem::file_size(path), '\0');
        file.read(text->data(), static_cast<std::streamsize>(text->size()));
        UserSnapshot decoded = json::decodeText<UserSnapshot>(*text);
        text.reset();
        benchmark::DoNotOptimize(decoded);
        figures.resident = statusBytes("VmRSS:") - baseRSS;
        figures.peak = statusBytes("VmHWM:") - baseRSS;
        ::malloc_trim(0);
        figures.residentTrimmed = statusBytes("VmRSS:") - baseRSS;
        benchmark::DoNotOptimize(decoded);
    }
    const auto written = ::write(out, &figures, sizeof figures);
    ::_exit(written == sizeof figures ? 0 : 1);
}

// Runs before the benchmark library's main when this program was started to measure.
const bool measuring = [] {
    if (const char* request = std::getenv(childVariable)) {
        char path[4096];
        int out = -1;
        if (std::sscanf(request, "%d:%4095s", &out, path) == 2) measure(path, out);
        ::_exit(2);
    }
    return false;
}();

Figures measureInFreshProcess(const std::string& path) {
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        const std::string request = std::to_string(fds[1]) + ":" + path;
        ::setenv(childVariable, request.c_str(), 1);
        ::execl("/proc/self/exe", "bench_core", static_cast<char*>(nullptr));
        ::_exit(3);
    }
    ::close(fds[1]);
    Figures figures;
    const bool read = ::read(fds[0], &figures, sizeof figures) == sizeof figures;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!read) std::abort();
    return figures;
}

// Goals: resident at most 2x the text, peak at most 3x.
void BM_DecodedSnapshotMemory(benchmark::State& state) {
    benchmark::DoNotOptimize(measuring);
    const std::string text = json::encodeText(bench::richSnapshot(static_cast<int>(state.range(0))));
    const auto path = std::filesystem::temp_directory_path() / ("lorvane-snapshot-" + std::to_string(::getpid()) + ".json");
    std::ofstream(path, std::ios::binary) << text;
    Figures figures;
    for (auto _ : state) figures = measureInFreshProcess(path.string());
    std::filesystem::remove(path);
    constexpr double MiB = 1024.0 * 1024.0;
    const double textBytes = static_cast<double>(text.size());
    state.counters["text_MiB"] = textBytes / MiB;
    state.counters["resident_MiB"] = figures.resident / MiB;
    state.counters["peak_MiB"] = figures.peak / MiB;
    state.counters["resident_trimmed_MiB"] = figures.residentTrimmed / MiB;
    state.counters["resident_ratio"] = figures.resident / textBytes;
    state.counters["peak_ratio"] = figures.peak / textBytes;
}
BENCHMARK(BM_DecodedSnapshotMemory)->Arg(bench::richSongs)->Arg(bench::collectorSongs)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace lorvane
