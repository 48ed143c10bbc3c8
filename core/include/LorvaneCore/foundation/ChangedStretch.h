// Where two versions of one list differ: the stretch between their longest common start and their
// longest common end. Lists kept in shared chunks are passed over a chunk at a time where both
// hold the same chunk, so a change to one item reads about one chunk, not the whole list.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>

namespace lorvane {

struct ChangedStretch {
    std::size_t start = 0;
    // Where the stretch ends in the previous list and in the current one.
    std::size_t previousEnd = 0;
    std::size_t currentEnd = 0;

    // Absent when both hold alike items in the same order; `same(a, b)` tells two items alike.
    template <class List, class Same>
    static std::optional<ChangedStretch> between(const List& previous, const List& current, Same&& same) {
        const std::size_t shorter = std::min(previous.size(), current.size());
        std::size_t start = 0;
        if constexpr (requires { previous.sharesChunkWith(current, 0); }) {
            constexpr std::size_t chunk = List::chunkSize;
            while (start + chunk <= shorter && previous.sharesChunkWith(current, start / chunk)) start += chunk;
        }
        while (start < shorter && same(previous[start], current[start])) ++start;
        if (start == shorter && previous.size() == current.size()) return std::nullopt;
        std::size_t previousEnd = previous.size();
        std::size_t currentEnd = current.size();
        if constexpr (requires { previous.sharesChunkWith(current, 0); }) {
            // Chunks line up only when the lengths are equal; the last chunk may be partial.
            constexpr std::size_t chunk = List::chunkSize;
            if (previousEnd == currentEnd) {
                while (previousEnd > start) {
                    const std::size_t last = (previousEnd - 1) / chunk;
                    if (last * chunk < start || !previous.sharesChunkWith(current, last)) break;
                    previousEnd = last * chunk;
                }
                currentEnd = previousEnd;
            }
        }
        while (previousEnd > start && currentEnd > start && same(previous[previousEnd - 1], current[currentEnd - 1])) {
            --previousEnd;
            --currentEnd;
        }
        return ChangedStretch{start, previousEnd, currentEnd};
    }
};

}  // namespace lorvane
