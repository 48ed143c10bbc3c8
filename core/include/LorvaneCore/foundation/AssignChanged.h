// assignChanged: the one rule of every observed setter: a value equal to the held one changes
// nothing and tells no one; any other is stored and its change signal called once.
#pragma once

#include <utility>

namespace lorvane {

template <class Object, class T, class U>
bool assignChanged(Object& object, T& field, U&& value, void (Object::*changed)()) {
    if (field == value) return false;
    field = std::forward<U>(value);
    (object.*changed)();
    return true;
}

}  // namespace lorvane
