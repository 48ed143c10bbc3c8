// ArtworkMemoryCache: decoded pictures by request key within a byte budget, shedding the least
// recently used first. The picture type is the caller's; only keys, costs and recency live here.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lorvane {

template <class Image>
class ArtworkMemoryCache {
public:
    // 32 MiB of decoded bytes.
    static constexpr std::int64_t defaultByteLimit = 32 * 1024 * 1024;

    explicit ArtworkMemoryCache(std::int64_t byteLimit = defaultByteLimit) : byteLimit_(byteLimit) {}

    // The picture under key, marked as the most recently used; null when absent. The pointer
    // holds until the next insert or clear.
    const Image* find(const std::string& key) {
        auto found = entries_.find(key);
        if (found == entries_.end()) return nullptr;
        found->second.access = ++clock_;
        return &found->second.image;
    }

    bool contains(const std::string& key) const { return entries_.contains(key); }

    // Stores image as the most recently used entry (replacing one under the same key), then
    // sheds the least recently used entries until the total is within the limit. The new entry
    // goes only when it alone is over the limit.
    void insert(const std::string& key, Image image, std::int64_t cost) {
        cost = std::max<std::int64_t>(cost, 0);
        if (auto found = entries_.find(key); found != entries_.end()) {
            totalCost_ -= found->second.cost;
            entries_.erase(found);
        }
        entries_.emplace(key, Entry{std::move(image), cost, ++clock_});
        totalCost_ += cost;
        trim();
    }

    void clear() {
        entries_.clear();
        totalCost_ = 0;
    }

    std::int64_t totalCost() const { return totalCost_; }
    std::int64_t byteLimit() const { return byteLimit_; }
    std::size_t count() const { return entries_.size(); }

private:
    struct Entry {
        Image image;
        std::int64_t cost;
        // Unsigned and wrapping: each entry's value is distinct within any realistic run.
        std::uint64_t access;
    };

    void trim() {
        if (totalCost_ <= byteLimit_) return;
        std::vector<std::pair<std::uint64_t, const std::string*>> byAge;
        byAge.reserve(entries_.size());
        for (const auto& [key, entry] : entries_) byAge.emplace_back(entry.access, &key);
        std::sort(byAge.begin(), byAge.end());
        std::vector<std::string> doomed;
        std::int64_t total = totalCost_;
        for (const auto& [access, key] : byAge) {
            if (total <= byteLimit_) break;
            total -= entries_.at(*key).cost;
            doomed.push_back(*key);
        }
        for (const auto& key : doomed) entries_.erase(key);
        totalCost_ = total;
    }

    std::int64_t byteLimit_;
    std::int64_t totalCost_ = 0;
    std::uint64_t clock_ = 0;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace lorvane
