// A list held by value that shares its items between copies until one of them is changed, so a
// copy of a whole snapshot costs a pointer per list and two copies are told equal by identity.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "LorvaneAsync/HandOver.h"

namespace lorvane {

template <class T>
class SharedList {
public:
    using value_type = T;
    using size_type = std::size_t;
    using const_iterator = typename std::vector<T>::const_iterator;
    using iterator = const_iterator;
    using const_reference = const T&;
    using reference = const T&;

    SharedList() = default;
    SharedList(std::vector<T> items) : items_(wrap(std::move(items))) {}  // NOLINT: a list stands where a vector did
    SharedList(std::initializer_list<T> items) : SharedList(std::vector<T>(items)) {}

    SharedList& operator=(std::vector<T> items) {
        items_ = wrap(std::move(items));
        return *this;
    }
    SharedList& operator=(std::initializer_list<T> items) { return *this = std::vector<T>(items); }

    // The items themselves, for code that reads a vector; the empty list reads as one shared empty vector.
    const std::vector<T>& items() const { return items_ ? *items_ : none(); }
    operator const std::vector<T>&() const { return items(); }  // NOLINT: read wherever a vector is read

    // The items to change in place: copied first when another list shares them.
    std::vector<T>& edit() {
        if (!items_) {
            items_ = std::make_shared<std::vector<T>>();
        } else if (items_.use_count() > 1) {
            items_ = std::make_shared<std::vector<T>>(*items_);
        } else {
            // The count is read relaxed: a thread that last shared the items released them when it
            // let go, and this orders the change after its reads.
            async::orderAfterLastRelease(items_);
        }
        // Owned alone from here, so changing it changes no other list.
        return *items_;
    }

    // The vector's changes, each through edit(); positions are taken before a copy moves the items.
    void push_back(T item) { edit().push_back(std::move(item)); }
    template <class... Arguments>
    T& emplace_back(Arguments&&... arguments) {
        return edit().emplace_back(std::forward<Arguments>(arguments)...);
    }
    void pop_back() { edit().pop_back(); }
    void reserve(std::size_t capacity) { edit().reserve(capacity); }
    void clear() { items_.reset(); }
    template <class... Arguments>
    void insert(const_iterator position, Arguments&&... arguments) {
        const auto offset = position - begin();
        std::vector<T>& items = edit();
        items.insert(items.begin() + offset, std::forward<Arguments>(arguments)...);
    }
    void insert(const_iterator position, std::initializer_list<T> values) {
        const auto offset = position - begin();
        std::vector<T>& items = edit();
        items.insert(items.begin() + offset, values);
    }
    void erase(const_iterator position) { erase(position, position + 1); }
    void erase(const_iterator first, const_iterator last) {
        const auto from = first - begin();
        const auto to = last - begin();
        std::vector<T>& items = edit();
        items.erase(items.begin() + from, items.begin() + to);
    }

    const_iterator begin() const { return items().begin(); }
    const_iterator end() const { return items().end(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    std::size_t size() const { return items_ ? items_->size() : 0; }
    bool empty() const { return size() == 0; }
    const T& operator[](std::size_t index) const { return (*items_)[index]; }
    const T& front() const { return items_->front(); }
    const T& back() const { return items_->back(); }

    // True when both read the very same items, which then are equal without looking at them.
    bool sharesItemsWith(const SharedList& other) const { return items_ == other.items_ || (empty() && other.empty()); }

    friend bool operator==(const SharedList& left, const SharedList& right) {
        return left.sharesItemsWith(right) || left.items() == right.items();
    }
    friend bool operator==(const SharedList& left, const std::vector<T>& right) { return left.items() == right; }

private:
    static std::shared_ptr<std::vector<T>> wrap(std::vector<T> items) {
        if (items.empty()) return nullptr;
        return std::make_shared<std::vector<T>>(std::move(items));
    }
    static const std::vector<T>& none() {
        static const std::vector<T> none;
        return none;
    }

    // Never changed while shared: edit() copies first.
    std::shared_ptr<std::vector<T>> items_;
};

}  // namespace lorvane
