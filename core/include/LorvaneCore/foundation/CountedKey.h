// The text key of a count: its singular form where the count is one ("1 song"), its plural
// otherwise ("0 songs", "2 songs"), as the platform's own strings read.
#pragma once

#include <cstdint>

namespace lorvane {

constexpr const char* countedKey(std::int64_t count, const char* one, const char* other) {
    return count == 1 ? one : other;
}

}  // namespace lorvane
