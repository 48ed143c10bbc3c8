// A memo of derived browse lists: a few kept per key, rebuilt only for a key not kept or once its
// expiry has come, with the shown prefix (the window) of the list last asked for memoised per limit.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/navigation/BrowseDerivationKey.h"

namespace lorvane {

// Later than any time a real clock gives.
inline constexpr Date distantFuture = Date(63113904000.0);

template <class Element>
class BrowseArrayCache {
public:
    using Values = std::vector<Element>;

    // Keeps the lists of up to `capacity` keys (at least one), so going back to a list whose key
    // did not change takes it again instead of deriving it anew.
    explicit BrowseArrayCache(std::size_t capacity = 1) : capacity_(std::max<std::size_t>(capacity, 1)) {
        entries_.reserve(capacity_);
    }

    // build() gives the list and the time it stops being valid; it runs at most once per call.
    template <class Build>
    const Values& cachedValues(const BrowseDerivationKey& key, Date now, Build&& build) {
        if (current_ < entries_.size() && entries_[current_].key == key && now < entries_[current_].expiration) {
            return entries_[current_].values;
        }
        const auto kept = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
            return entry.key == key && now < entry.expiration;
        });
        if (kept != entries_.end()) {
            select(std::size_t(kept - entries_.begin()));
            return entries_[current_].values;
        }
        std::pair<Values, Date> built = build();
        // build() may have forgotten every entry; expired ones and the least recently used go first.
        std::erase_if(entries_, [&](const Entry& entry) { return entry.key == key || !(now < entry.expiration); });
        if (entries_.size() == capacity_) {
            entries_.erase(std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
                return a.lastUse < b.lastUse;
            }));
        }
        entries_.push_back(Entry{key, std::move(built.first), built.second, 0});
        ++buildCount_;
        select(entries_.size() - 1);
        return entries_[current_].values;
    }

    // The first `limit` values of the list last asked for (a negative limit counts as 0).
    const Values& limitedWindow(std::int64_t limit) {
        if (windowLimit_ && *windowLimit_ == limit) return window_;
        const Values& all = values();
        const auto count = static_cast<std::int64_t>(all.size());
        if (limit < count) {
            window_.assign(all.begin(), all.begin() + std::max<std::int64_t>(limit, 0));
        } else {
            window_ = all;
        }
        windowLimit_ = limit;
        ++windowBuildCount_;
        return window_;
    }

    // The next ask builds, whatever its key.
    void forget() {
        entries_.clear();
        current_ = 0;
    }

    std::optional<BrowseDerivationKey> key() const {
        return current_ < entries_.size() ? std::optional(entries_[current_].key) : std::nullopt;
    }
    const Values& values() const { return current_ < entries_.size() ? entries_[current_].values : empty_; }
    Date expiration() const { return current_ < entries_.size() ? entries_[current_].expiration : distantFuture; }
    std::int64_t buildCount() const { return buildCount_; }
    // Moves whenever the list given out changes: on a build, and on a return to another kept list.
    std::int64_t changeCount() const { return changeCount_; }
    std::int64_t windowBuildCount() const { return windowBuildCount_; }

private:
    struct Entry {
        BrowseDerivationKey key;
        Values values;
        Date expiration;
        std::uint64_t lastUse;
    };

    void select(std::size_t index) {
        current_ = index;
        entries_[index].lastUse = ++useClock_;
        window_.clear();
        windowLimit_.reset();
        ++changeCount_;
    }

    std::size_t capacity_;
    std::vector<Entry> entries_;
    std::size_t current_ = 0;
    std::uint64_t useClock_ = 0;
    Values empty_;
    Values window_;
    std::optional<std::int64_t> windowLimit_;
    std::int64_t buildCount_ = 0;
    std::int64_t changeCount_ = 0;
    std::int64_t windowBuildCount_ = 0;
};

}  // namespace lorvane
