// A memo of one derived browse list: rebuilt only for another key or once its expiry has come,
// with the shown prefix (the window) memoised per limit.
#pragma once

#include <algorithm>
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

    // build() gives the list and the time it stops being valid; it runs at most once per call.
    template <class Build>
    const Values& cachedValues(const BrowseDerivationKey& key, Date now, Build&& build) {
        if (key_ && *key_ == key && now < expiration_) return values_;
        std::pair<Values, Date> built = build();
        key_ = key;
        values_ = std::move(built.first);
        expiration_ = built.second;
        window_.clear();
        windowLimit_.reset();
        ++buildCount_;
        return values_;
    }

    // The first `limit` values (a negative limit counts as 0).
    const Values& limitedWindow(std::int64_t limit) {
        if (windowLimit_ && *windowLimit_ == limit) return window_;
        const auto count = static_cast<std::int64_t>(values_.size());
        if (limit < count) {
            window_.assign(values_.begin(), values_.begin() + std::max<std::int64_t>(limit, 0));
        } else {
            window_ = values_;
        }
        windowLimit_ = limit;
        ++windowBuildCount_;
        return window_;
    }

    // The next ask builds, whatever its key.
    void forget() { key_.reset(); }

    const std::optional<BrowseDerivationKey>& key() const { return key_; }
    const Values& values() const { return values_; }
    Date expiration() const { return expiration_; }
    std::int64_t buildCount() const { return buildCount_; }
    std::int64_t windowBuildCount() const { return windowBuildCount_; }

private:
    std::optional<BrowseDerivationKey> key_;
    Values values_;
    Date expiration_ = distantFuture;
    Values window_;
    std::optional<std::int64_t> windowLimit_;
    std::int64_t buildCount_ = 0;
    std::int64_t windowBuildCount_ = 0;
};

}  // namespace lorvane
