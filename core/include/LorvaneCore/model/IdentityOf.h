// The identity of an identifiable value, whether it keeps its `id` as a field or answers it.
#pragma once

#include <type_traits>
#include <utility>

namespace lorvane {

template <class T>
concept Identifiable = requires(const T& item) { item.id; } || requires(const T& item) { item.id(); };

template <Identifiable T>
decltype(auto) identityOf(const T& item) {
    if constexpr (requires { item.id(); }) {
        return item.id();
    } else {
        return (item.id);
    }
}

template <Identifiable T>
using IdentityType = std::remove_cvref_t<decltype(identityOf(std::declval<const T&>()))>;

}  // namespace lorvane
