// The grid's shape from the browse caches' change count.
#include "Lorvane/screens/BrowseResourceSource.h"

#include <algorithm>
#include <functional>

namespace lorvane {

RevisionListModel::Shape BrowseResourceSource::shape() {
    const auto limit = std::max<std::int64_t>(list_.browseLimit(), 0);
    const std::size_t size = list_.resources().size();
    // Read after deriving: the count moves exactly when the list given out changed (built again,
    // or another kept list taken back).
    std::uint64_t derivation = std::hash<std::string>{}(page_.scope());
    const auto changes = std::uint64_t(list_.browseCache().resources.changeCount());
    derivation ^= changes + 0x9E3779B97F4A7C15ull + (derivation << 6) + (derivation >> 2);
    return {derivation, static_cast<int>(std::min<std::int64_t>(limit, std::int64_t(size)))};
}

const MusicResource& BrowseResourceSource::resource(int row) {
    // The view is re-read on every ask; what it points into stays until the model's next change.
    return list_.resources()[std::size_t(row)];
}

}  // namespace lorvane
