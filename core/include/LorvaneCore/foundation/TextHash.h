// The hash of short texts (identifiers, titles) that the open-addressing tables share: eight
// bytes at a time, each folded in with one 128-bit product; the standard string hash, a byte-wise
// loop, costs more than the rest of such a lookup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace lorvane::text {

// `seed` keeps texts of different spaces apart, such as equal identifiers of different kinds.
inline std::uint64_t wordHash(std::string_view text, std::uint64_t seed = 0) {
    const auto fold = [](std::uint64_t a, std::uint64_t b) {
        const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
        return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
    };
    std::uint64_t state = fold(text.size() ^ seed ^ 0x243F6A8885A308D3, 0x9E3779B97F4A7C15);
    const char* bytes = text.data();
    std::size_t left = text.size();
    for (; left >= 8; bytes += 8, left -= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, 8);
        state = fold(state ^ word, 0xBF58476D1CE4E5B9);
    }
    if (left > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, left);
        state = fold(state ^ word, 0x94D049BB133111EB);
    }
    return state;
}

}  // namespace lorvane::text
