// An answer handed out from the catalog caches for a first paint, and whether it is still fresh.
#pragma once

namespace lorvane {

template <class T>
struct SavedAnswer {
    T value;
    bool isFresh = false;
};

}  // namespace lorvane
