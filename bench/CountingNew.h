// How many allocations the process has made: benches that report allocations per iteration link
// bench/CountingNew.cpp, which replaces the global operator new to count them.
#pragma once

#include <cstddef>

namespace lorvane::bench {

// Every operator new since the process started, from any thread.
std::size_t allocationCount() noexcept;

}  // namespace lorvane::bench
