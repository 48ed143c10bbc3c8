// The resources of a model's own list as a card grid reads them: the list is read through the
// given function at every ask; `restart` marks a list derived anew (another page or entry), so a
// list that only grew inserts its new cards under the same scroll position.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Lorvane/pages/ResourceListSource.h"

namespace lorvane {

class ListResourceSource final : public ResourceListSource {
public:
    using Read = std::function<const std::vector<MusicResource>&()>;
    explicit ListResourceSource(Read read) : read_(std::move(read)) {}

    void restart() { ++derivation_; }

    RevisionListModel::Shape shape() override { return {derivation_, int(read_().size())}; }
    const MusicResource& resource(int row) override { return read_()[std::size_t(row)]; }

private:
    Read read_;
    std::uint64_t derivation_ = 0;
};

}  // namespace lorvane
