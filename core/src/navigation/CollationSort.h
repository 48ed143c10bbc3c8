// Ordering list positions by a number and a collation key, ties by position. Each row carries the
// leading key bytes as integers, so most comparisons never reach the key itself.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace lorvane::CollationSort {

struct Row {
    static constexpr std::uint32_t longerKey = std::numeric_limits<std::uint32_t>::max();

    std::uint64_t first = 0;
    std::uint64_t second = 0;
    std::uint32_t position = 0;
    // The key's length when the words hold all of it, so two equal short keys (a repeated
    // title) are told apart without reading either; `longerKey` otherwise.
    std::uint32_t keyLength = longerKey;
};

// Eight key bytes from `offset`, most significant first and zero past the key's end: the
// integers order as the bytes do, and equal integers leave the decision to the whole key.
std::uint64_t keyBytes(std::string_view key, std::size_t offset);

// A number's bits as an integer that orders as the number does; -0 and 0 alike.
std::uint64_t numberBits(double number);

// A row for a key alone (its first sixteen bytes in the words), and for a number then a key
// (its first eight bytes in the second word).
Row keyRow(std::string_view key, std::uint32_t position);
Row numberRow(double number, std::string_view key, std::uint32_t position);

// Rows by their words, then by the whole key (`keys[position]`), then by position: one
// three-way comparison of the keys at most, and a stable order.
void sort(std::vector<Row>& rows, const std::vector<std::string_view>& keys);

// Throws when a list is too long for 32-bit positions.
std::uint32_t checkedPosition(std::size_t index);

}  // namespace lorvane::CollationSort
