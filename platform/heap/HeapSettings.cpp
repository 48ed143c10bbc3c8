// The program's allocator settings. jemalloc reads them as it starts, before main and before the
// first allocation, so they are a symbol of the executable rather than a call made at launch.

// A launch builds and drops whole-library structures: the library the store held when an import
// replaces it, the import's pages and merges, the lookups of a library that was replaced. glibc's
// heap keeps such freed space resident unless it ends its arena, and handing it back with
// malloc_trim holds the allocator's lock, and with it the main loop, for 100-450 ms at 50,000
// songs. jemalloc hands freed pages back by itself, page by page wherever they lie, from a thread
// of its own (background_thread) within a tenth of a second of their being freed (dirty_decay_ms),
// without keeping them in a second, lazily freed stage first (muzzy_decay_ms). The import's
// lists and merges are freed while the next ones are built: pages kept any longer add to the peak.
//
// Measured with the launch bench (bench/app/LaunchBench.cpp: BM_ResidentOnceSettled and
// BM_LongestMainLoopStall, one series each; the store's library is replaced by the import),
// at 50,000 / 200,000 songs. The program before, on glibc with two arenas and blocks of 1 MiB and
// more mapped on their own, settled at 2.86 / 2.55 times the loaded snapshot, peaked at 3.71 /
// 3.35 and held the main loop for 73 / 109 ms at worst. On these settings, with the import's
// lists and its save made lighter at the same time, it settled at 1.69 / 1.64, peaked at 3.01 /
// 3.03 (3.14-3.19 / 3.02 with freed pages kept a second) and held the main loop for 29 / 57 ms.
// jemalloc's own defaults (freed pages kept ten seconds, no thread of its own) settled at 3.24 /
// 2.65 and peaked at 4.24 / 3.58, before the import's changes.

extern "C" {
// NOLINTNEXTLINE: jemalloc's documented place for settings that must hold from its first call.
const char* malloc_conf = "background_thread:true,dirty_decay_ms:100,muzzy_decay_ms:0";
}
