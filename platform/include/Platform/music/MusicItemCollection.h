// MusicItemCollection: one batch of music items and, when the source has more, the way to the
// next batch.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "LorvaneAsync/Task.h"

namespace lorvane::platform {

template <class T>
class MusicItemCollection {
public:
    // Reads the batch after this one, of at most limit items.
    using NextBatch = std::function<async::Task<MusicItemCollection<T>>(int limit)>;

    MusicItemCollection() = default;
    explicit MusicItemCollection(std::vector<T> items, NextBatch next = {})
        : items_(std::move(items)), next_(std::move(next)) {}

    const std::vector<T>& items() const { return items_; }
    std::vector<T>& items() { return items_; }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    const T& operator[](std::size_t index) const { return items_[index]; }

    bool hasNextBatch() const { return static_cast<bool>(next_); }

    // The next batch, or none when this is the last one. Errors of the source are thrown.
    async::Task<std::optional<MusicItemCollection<T>>> nextBatch(int limit) const { return fetch(next_, limit); }

private:
    static async::Task<std::optional<MusicItemCollection<T>>> fetch(NextBatch next, int limit) {
        if (!next) {
            co_return std::nullopt;
        }
        co_return co_await next(limit);
    }

    std::vector<T> items_;
    NextBatch next_;
};

}  // namespace lorvane::platform
