// The songs of a derived browse list, read through positions into the list they were taken from,
// so deriving, filtering or sorting a large list copies no song.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include "LorvaneCore/model/Track.h"

namespace lorvane {

// A view: valid while the list it reads and its positions stay as they are. Keep `copied()`
// beyond that.
class BrowseTrackList {
public:
    class Iterator {
    public:
        using iterator_concept = std::random_access_iterator_tag;
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Track;
        using difference_type = std::ptrdiff_t;
        using pointer = const Track*;
        using reference = const Track&;

        Iterator() = default;
        Iterator(const Track* source, const std::uint32_t* positions, difference_type index)
            : source_(source), positions_(positions), index_(index) {}

        reference operator*() const { return (*this)[0]; }
        pointer operator->() const { return &**this; }
        reference operator[](difference_type offset) const {
            const difference_type at = index_ + offset;
            return source_[positions_ != nullptr ? positions_[at] : at];
        }
        Iterator& operator++() { ++index_; return *this; }
        Iterator operator++(int) { Iterator before = *this; ++index_; return before; }
        Iterator& operator--() { --index_; return *this; }
        Iterator operator--(int) { Iterator before = *this; --index_; return before; }
        Iterator& operator+=(difference_type n) { index_ += n; return *this; }
        Iterator& operator-=(difference_type n) { index_ -= n; return *this; }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.index_ - b.index_; }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }
        friend std::strong_ordering operator<=>(const Iterator& a, const Iterator& b) { return a.index_ <=> b.index_; }

    private:
        const Track* source_ = nullptr;
        const std::uint32_t* positions_ = nullptr;
        difference_type index_ = 0;
    };

    BrowseTrackList() = default;
    // Every song of `tracks`, in its order.
    BrowseTrackList(const std::vector<Track>& tracks) : source_(tracks.data()), size_(tracks.size()) {}
    // The songs of `source` at `positions`, in that order; each position is below source's size.
    BrowseTrackList(const std::vector<Track>& source, std::span<const std::uint32_t> positions)
        : source_(source.data()), positions_(positions.data()), size_(positions.size()) {}
    // A view of a list about to die would dangle.
    BrowseTrackList(const std::vector<Track>&&) = delete;
    BrowseTrackList(const std::vector<Track>&&, std::span<const std::uint32_t>) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Track& operator[](std::size_t index) const { return begin()[std::ptrdiff_t(index)]; }
    const Track& front() const { return (*this)[0]; }
    Iterator begin() const { return Iterator(source_, positions_, 0); }
    Iterator end() const { return Iterator(source_, positions_, std::ptrdiff_t(size_)); }

    std::vector<Track> copied() const { return std::vector<Track>(begin(), end()); }

private:
    const Track* source_ = nullptr;
    // Absent: the songs stand as in the source.
    const std::uint32_t* positions_ = nullptr;
    std::size_t size_ = 0;
};

static_assert(std::random_access_iterator<BrowseTrackList::Iterator>);

}  // namespace lorvane
