// Combines the hashes of a value's fields, in order, into one hash that agrees with field-wise
// equality; optionals add a present/absent marker so an absent field never hashes like a value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace lorvane {

class Hasher {
public:
    template <class T>
    Hasher& combine(const T& value) {
        mix(std::hash<T>{}(value));
        return *this;
    }

    template <class T>
    Hasher& combine(const std::optional<T>& value) {
        mix(value ? 1 : 0);
        if (value) combine(*value);
        return *this;
    }

    // Count first, then each element, so [a, b] and [a] + [b] split differently stay apart.
    template <class T>
    Hasher& combine(const std::vector<T>& values) {
        mix(values.size());
        for (const auto& value : values) combine(value);
        return *this;
    }

    std::size_t finalize() const { return static_cast<std::size_t>(state_); }

private:
    void mix(std::size_t hash) {
        // The 64-bit boost-style combination with a golden-ratio constant.
        state_ ^= static_cast<std::uint64_t>(hash) + 0x9e3779b97f4a7c15ULL + (state_ << 12) + (state_ >> 4);
    }

    std::uint64_t state_ = 0;
};

}  // namespace lorvane
