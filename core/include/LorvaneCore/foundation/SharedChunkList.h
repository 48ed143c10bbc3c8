// A list held by value whose items lie in fixed-size chunks shared between copies: a copy costs a
// pointer, and changing one item or adding one at the end copies one chunk, never the whole list.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "LorvaneAsync/HandOver.h"

namespace lorvane {

template <class T>
class SharedChunkList {
public:
    // Items per chunk: every chunk but the last is full, so a position names its chunk directly.
    static constexpr std::size_t chunkSize = 64;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const_iterator(const SharedChunkList* list, std::size_t index) : list_(list), index_(index) {}

        reference operator*() const { return (*list_)[index_]; }
        pointer operator->() const { return &(*list_)[index_]; }
        reference operator[](difference_type offset) const { return (*list_)[index_ + offset]; }
        const_iterator& operator++() { ++index_; return *this; }
        const_iterator operator++(int) { const_iterator before = *this; ++index_; return before; }
        const_iterator& operator--() { --index_; return *this; }
        const_iterator operator--(int) { const_iterator before = *this; --index_; return before; }
        const_iterator& operator+=(difference_type offset) { index_ += offset; return *this; }
        const_iterator& operator-=(difference_type offset) { index_ -= offset; return *this; }
        friend const_iterator operator+(const_iterator at, difference_type offset) { return at += offset; }
        friend const_iterator operator+(difference_type offset, const_iterator at) { return at += offset; }
        friend const_iterator operator-(const_iterator at, difference_type offset) { return at -= offset; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.index_ == b.index_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.index_ <=> b.index_; }

    private:
        const SharedChunkList* list_ = nullptr;
        std::size_t index_ = 0;
    };

    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using iterator = const_iterator;
    using const_reference = const T&;
    using reference = const T&;

    SharedChunkList() = default;
    SharedChunkList(const std::vector<T>& items) { assign(items.begin(), items.end()); }  // NOLINT: a list stands where a vector did
    SharedChunkList(std::vector<T>&& items) { assignMoving(items); }                       // NOLINT
    SharedChunkList(std::initializer_list<T> items) { assign(items.begin(), items.end()); }

    SharedChunkList& operator=(std::vector<T> items) {
        assignMoving(items);
        return *this;
    }
    SharedChunkList& operator=(std::initializer_list<T> items) {
        assign(items.begin(), items.end());
        return *this;
    }

    // A vector holding a copy of every item: for the few whole-list changes and readers of vectors.
    std::vector<T> toVector() const { return std::vector<T>(begin(), end()); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](std::size_t index) const { return (*(*chunks_)[index / chunkSize])[index % chunkSize]; }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size_ - 1]; }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size_); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // Replaces one item: its chunk is copied, every other chunk stays shared.
    void set(std::size_t index, T item) { ownChunk(index / chunkSize)[index % chunkSize] = std::move(item); }
    void push_back(T item) {
        if (size_ % chunkSize == 0) {
            ownTable().push_back(std::make_shared<Chunk>());
            ownTable().back()->reserve(chunkSize);
        }
        ownChunk(size_ / chunkSize).push_back(std::move(item));
        ++size_;
    }
    template <class... Arguments>
    const T& emplace_back(Arguments&&... arguments) {
        push_back(T(std::forward<Arguments>(arguments)...));
        return back();
    }
    void clear() {
        chunks_.reset();
        size_ = 0;
    }

    // True when both read the very same chunks, which then are equal without looking at them.
    bool sharesItemsWith(const SharedChunkList& other) const {
        return (chunks_ == other.chunks_ && size_ == other.size_) || (empty() && other.empty());
    }
    // Whether chunk `chunk` is the very same in both lists (the one holding position chunk × chunkSize).
    bool sharesChunkWith(const SharedChunkList& other, std::size_t chunk) const {
        const bool here = chunks_ && chunk < chunks_->size();
        const bool there = other.chunks_ && chunk < other.chunks_->size();
        return here && there && (*chunks_)[chunk] == (*other.chunks_)[chunk] && chunkLength(chunk) == other.chunkLength(chunk);
    }

    // Shared chunks are equal without looking at their items.
    friend bool operator==(const SharedChunkList& left, const SharedChunkList& right) {
        if (left.sharesItemsWith(right)) return true;
        if (left.size_ != right.size_) return false;
        for (std::size_t chunk = 0; chunk * chunkSize < left.size_; ++chunk) {
            if (left.sharesChunkWith(right, chunk)) continue;
            if (!(*(*left.chunks_)[chunk] == *(*right.chunks_)[chunk])) return false;
        }
        return true;
    }
    friend bool operator==(const SharedChunkList& left, const std::vector<T>& right) {
        if (left.size_ != right.size()) return false;
        for (std::size_t index = 0; index < right.size(); ++index) {
            if (!(left[index] == right[index])) return false;
        }
        return true;
    }

private:
    using Chunk = std::vector<T>;
    using Table = std::vector<std::shared_ptr<Chunk>>;

    std::size_t chunkLength(std::size_t chunk) const { return std::min(chunkSize, size_ - chunk * chunkSize); }

    template <class Iterator>
    void assign(Iterator first, Iterator last) {
        clear();
        for (; first != last; ++first) push_back(*first);
    }
    void assignMoving(std::vector<T>& items) {
        clear();
        if (items.empty()) return;
        auto table = std::make_shared<Table>();
        table->reserve((items.size() + chunkSize - 1) / chunkSize);
        for (std::size_t start = 0; start < items.size(); start += chunkSize) {
            auto chunk = std::make_shared<Chunk>();
            chunk->reserve(chunkSize);
            const std::size_t stop = std::min(items.size(), start + chunkSize);
            for (std::size_t index = start; index < stop; ++index) chunk->push_back(std::move(items[index]));
            table->push_back(std::move(chunk));
        }
        size_ = items.size();
        chunks_ = std::move(table);
    }

    // The table of chunks to change: copied first (a pointer per chunk) when another list shares it.
    Table& ownTable() {
        if (!chunks_) {
            chunks_ = std::make_shared<Table>();
        } else if (chunks_.use_count() > 1) {
            chunks_ = std::make_shared<Table>(*chunks_);
        } else {
            // The count is read relaxed: ordered after the reads of a thread that let go of it.
            async::orderAfterLastRelease(chunks_);
        }
        return *chunks_;
    }
    // One chunk to change: copied first when another table holds it.
    Chunk& ownChunk(std::size_t chunk) {
        Table& table = ownTable();
        std::shared_ptr<Chunk>& held = table[chunk];
        if (held.use_count() > 1) {
            auto copy = std::make_shared<Chunk>();
            copy->reserve(chunkSize);
            copy->assign(held->begin(), held->end());
            held = std::move(copy);
        } else {
            async::orderAfterLastRelease(held);
        }
        return *held;
    }

    // Never changed while shared: the table and each chunk are copied before a change.
    std::shared_ptr<Table> chunks_;
    std::size_t size_ = 0;
};

}  // namespace lorvane
