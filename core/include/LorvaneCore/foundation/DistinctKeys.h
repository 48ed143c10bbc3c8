// The keys of one list's items, known to be all different, kept with the very list they were read
// from: a change to that list is checked for repeated keys at the cost of its changed stretch.
#pragma once

#include <cstddef>
#include <unordered_set>

#include "LorvaneCore/foundation/ChangedStretch.h"

namespace lorvane {

template <class List, class Key>
class DistinctKeys {
public:
    // Whether these are the keys of these very items (shared, so unchanged since they were read).
    bool holds(const List& list) const { return held_ && list_.sharesItemsWith(list); }

    // Reads every key of `list`; false, holding nothing, when two of them are the same.
    template <class KeyOf>
    bool read(const List& list, KeyOf keyOf) {
        clear();
        keys_.reserve(list.size());
        for (const auto& item : list) {
            if (!keys_.insert(keyOf(item)).second) {
                clear();
                return false;
            }
        }
        list_ = list;
        held_ = true;
        return true;
    }

    // Whether the keys stay all different when the held list becomes `current`, which differs from
    // it only in `stretch` (ChangedStretch::between the two). Nothing held changes.
    template <class KeyOf>
    bool staysDistinct(const List& current, const ChangedStretch& stretch, KeyOf keyOf) const {
        std::unordered_set<Key> leaving;
        leaving.reserve(stretch.previousEnd - stretch.start);
        for (std::size_t at = stretch.start; at < stretch.previousEnd; ++at) leaving.insert(keyOf(list_[at]));
        std::unordered_set<Key> arriving;
        arriving.reserve(stretch.currentEnd - stretch.start);
        for (std::size_t at = stretch.start; at < stretch.currentEnd; ++at) {
            Key key = keyOf(current[at]);
            // Held and not leaving: the same key stays in the unchanged rest.
            if (keys_.contains(key) && !leaving.contains(key)) return false;
            if (!arriving.insert(std::move(key)).second) return false;
        }
        return true;
    }

    // Takes the change that staysDistinct approved: the keys become those of `current`.
    template <class KeyOf>
    void follow(const List& current, const ChangedStretch& stretch, KeyOf keyOf) {
        for (std::size_t at = stretch.start; at < stretch.previousEnd; ++at) keys_.erase(keyOf(list_[at]));
        for (std::size_t at = stretch.start; at < stretch.currentEnd; ++at) keys_.insert(keyOf(current[at]));
        list_ = current;
    }

    // The same keys, now held for `same`, a list with the same items as the held one.
    void hold(const List& same) { list_ = same; }

    void clear() {
        held_ = false;
        keys_.clear();
        list_ = List();
    }

private:
    List list_;
    std::unordered_set<Key> keys_;
    bool held_ = false;
};

}  // namespace lorvane
