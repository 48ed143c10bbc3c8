// The open page's songs through the browse caches' build counts.
#include "Lorvane/tracks/BrowseTrackSource.h"

#include <algorithm>
#include <functional>

namespace lorvane {

namespace {

// Answers a song list's rows from one of three lists: the preview when one is set, else the
// occurrences on an occurrence page, else the derived tracks. The shape pairs a row count with a
// number folded from the page's scope and the build counts, so a rebuilt list shows as another
// number. The row reads choose their list by the same tests in the same order as the shape, which
// keeps a row index and its count on one list.
std::uint64_t mixed(std::uint64_t seed, std::uint64_t value) {
    return seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
}

}  // namespace

RevisionListModel::Shape BrowseTrackSource::shape() {
    // A negative limit becomes 0: a limit of -1 gives no rows, and a limit of 50 over 20 songs
    // gives 20.
    const auto limit = std::max<std::int64_t>(list_.browseLimit(), 0);
    BrowseDerivationCache& cache = list_.browseCache();
    std::uint64_t derivation = std::hash<std::string>{}(page_.scope());
    if (preview_) {
        // The tag 2 marks a preview where an occurrence page mixes in 1.
        return {mixed(mixed(derivation, 2), preview_->size()),
                static_cast<int>(std::min<std::int64_t>(limit, std::int64_t(preview_->size())))};
    }
    std::size_t size = 0;
    if (list_.trackOccurrencePage()) {
        size = list_.trackOccurrences().size();
        derivation = mixed(mixed(derivation, 1), std::uint64_t(cache.occurrences.buildCount()));
    } else {
        size = list_.tracks().size();
    }
    // Read after deriving: the count moves exactly when the memoised list was built again.
    derivation = mixed(derivation, std::uint64_t(cache.tracks.buildCount()));
    return {derivation, static_cast<int>(std::min<std::int64_t>(limit, std::int64_t(size)))};
}

// The row is used as an index unchecked, so it must lie below the count of the current shape.
const Track& BrowseTrackSource::track(int row) {
    if (preview_) return (*preview_)[std::size_t(row)];
    if (list_.trackOccurrencePage()) return list_.trackOccurrences()[std::size_t(row)].track;
    return list_.tracks()[std::size_t(row)];
}

std::optional<UUID> BrowseTrackSource::occurrence(int row) {
    if (preview_) return std::nullopt;
    if (list_.trackOccurrencePage()) return list_.trackOccurrences()[std::size_t(row)].id;
    return std::nullopt;
}

}  // namespace lorvane
