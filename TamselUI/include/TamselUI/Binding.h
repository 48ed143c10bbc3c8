// A two-way binding to a value the host owns: how to read it and how to write it.
#pragma once

#include <functional>

namespace tamsel {

template <typename T>
struct Binding {
    std::function<T()> get;
    std::function<void(const T&)> set;
};

}  // namespace tamsel
