// Enumerations whose cases have fixed raw texts (the texts stored in files and sent to peers).
//
// An enumeration opts in by specialising RawValues with its type name and its cases in
// declaration order:
//   template <> struct lorvane::RawValues<ResourceOrigin> {
//       static constexpr std::string_view typeName = "ResourceOrigin";
//       static constexpr std::array cases{std::pair{ResourceOrigin::catalog, std::string_view("catalog")}, ...};
//   };
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace lorvane {

template <class E>
struct RawValues;

template <class E>
concept RawValueEnum = requires {
    RawValues<E>::cases;
    RawValues<E>::typeName;
};

template <RawValueEnum E>
constexpr std::string_view rawValue(E value) {
    for (const auto& [candidate, text] : RawValues<E>::cases) {
        if (candidate == value) return text;
    }
    return {};
}

// The case whose raw text is exactly `text` (case-sensitive, whole text); none otherwise.
template <RawValueEnum E>
constexpr std::optional<E> fromRawValue(std::string_view text) {
    for (const auto& [candidate, candidateText] : RawValues<E>::cases) {
        if (candidateText == text) return candidate;
    }
    return std::nullopt;
}

// Every case in declaration order.
template <RawValueEnum E>
constexpr auto allCases() {
    std::array<E, RawValues<E>::cases.size()> result{};
    for (std::size_t i = 0; i < result.size(); ++i) result[i] = RawValues<E>::cases[i].first;
    return result;
}

}  // namespace lorvane
