// What several benchmarks time by hand: the wall time of one piece of work, and the median of
// what was taken (the upper of the two middle values when they are even in number).
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace lorvane::bench {

inline double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace lorvane::bench
