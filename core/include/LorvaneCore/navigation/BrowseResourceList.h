// The resources of a derived browse list (cards of albums, artists, playlists, stations), read
// through positions into the list they were taken from, so opening a category of a large library
// copies no resource.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "LorvaneCore/model/MusicResource.h"

namespace lorvane {

// A view: valid while the list it reads and its positions stay as they are. Keep `copied()`
// beyond that.
class BrowseResourceList {
public:
    BrowseResourceList() = default;
    // The resources of `source` at `positions`, in that order; each position is below source's size.
    BrowseResourceList(const std::vector<MusicResource>& source, std::span<const std::uint32_t> positions)
        : source_(source.data()), positions_(positions.data()), size_(positions.size()) {}
    // A view of a list about to die would dangle.
    BrowseResourceList(const std::vector<MusicResource>&&, std::span<const std::uint32_t>) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const MusicResource& operator[](std::size_t index) const { return source_[positions_[index]]; }

    std::vector<MusicResource> copied() const {
        std::vector<MusicResource> copy;
        copy.reserve(size_);
        for (std::size_t i = 0; i < size_; ++i) copy.push_back((*this)[i]);
        return copy;
    }

private:
    const MusicResource* source_ = nullptr;
    const std::uint32_t* positions_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace lorvane
