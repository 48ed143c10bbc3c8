// The program's allocator settings. jemalloc reads them as it starts, before main and before the
// first allocation, so they are a symbol of the executable rather than a call made at launch.

// A launch builds and drops whole-library structures: the library the store held when an import
// replaces it, the import's pages and merges, the lookups of a library that was replaced. glibc's
// heap keeps such freed space resident unless it ends its arena, and handing it back with
// malloc_trim holds the allocator's lock, and with it the main loop, for 100-450 ms at 50,000
// songs. jemalloc hands freed pages back by itself, page by page wherever they lie, from a thread
// of its own (background_thread) a second after they were freed (dirty_decay_ms), without keeping
// them in a second, lazily freed stage first (muzzy_decay_ms).
//
// Measured with the launch bench (bench/app/LaunchBench.cpp: BM_ResidentOnceSettled and
// BM_LongestMainLoopStall, one series each; the store's library is replaced by the import),
// against glibc with the two settings it then had (two arenas, blocks of 1 MiB and more mapped on
// their own), at 50,000 / 200,000 songs:
//   settled, added over the loaded snapshot: glibc 2.86 / 2.55, these settings 1.78 / 1.67
//   peak, likewise: glibc 3.71 / 3.35, these settings 3.65 / 3.47
//   the longest main-loop turn, worst round: glibc 73 / 109 ms, these settings 34 / 50 ms
// jemalloc with its own defaults (freed pages kept ten seconds, no thread of its own) settled at
// 3.24 / 2.65 and peaked at 4.24 / 3.58.

extern "C" {
// NOLINTNEXTLINE: jemalloc's documented place for settings that must hold from its first call.
const char* malloc_conf = "background_thread:true,dirty_decay_ms:1000,muzzy_decay_ms:0";
}
