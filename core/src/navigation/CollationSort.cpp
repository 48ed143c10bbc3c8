// The row order of collation sorting.
#include "CollationSort.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace lorvane::CollationSort {

// Sorts rows by collation key, using integers where it can. A row carries two 64-bit words: the
// first sixteen key bytes, or a number and the first eight. Full keys are compared only when the
// words tie and a key is longer than they cover. A row's position must be its index in keys, as it
// both finds the full key and settles ties in the original order.
std::uint64_t keyBytes(std::string_view key, std::size_t offset) {
    unsigned char bytes[8] = {};
    if (offset < key.size()) std::memcpy(bytes, key.data() + offset, std::min<std::size_t>(8, key.size() - offset));
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    // The first byte must weigh most: read as little-endian, the bytes 02 01 would sort before 01
    // 02.
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    return word;
}

std::uint64_t numberBits(double number) {
    // Adding 0.0 turns -0.0 into 0.0, so both zeros get the same bits.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(number + 0.0);
    constexpr std::uint64_t sign = std::uint64_t(1) << 63;
    // Flipping negatives and setting the sign bit on the rest makes unsigned order follow numeric
    // order, as in -2, -1, 0, 1.
    return (bits & sign) != 0 ? ~bits : bits | sign;
}

namespace {

std::uint32_t lengthWithin(std::string_view key, std::size_t wordBytes) {
    return key.size() <= wordBytes ? static_cast<std::uint32_t>(key.size()) : Row::longerKey;
}

}  // namespace

Row keyRow(std::string_view key, std::uint32_t position) {
    return Row{keyBytes(key, 0), keyBytes(key, 8), position, lengthWithin(key, 16)};
}

Row numberRow(double number, std::string_view key, std::uint32_t position) {
    return Row{numberBits(number), keyBytes(key, 0), position, lengthWithin(key, 8)};
}

void sort(std::vector<Row>& rows, const std::vector<std::string_view>& keys) {
    std::sort(rows.begin(), rows.end(), [&keys](const Row& a, const Row& b) {
        if (a.first != b.first) return a.first < b.first;
        if (a.second != b.second) return a.second < b.second;
        // Equal words holding both keys whole: the shorter key is a prefix of the longer one.
        if (a.keyLength != Row::longerKey && b.keyLength != Row::longerKey) {
            if (a.keyLength != b.keyLength) return a.keyLength < b.keyLength;
            return a.position < b.position;
        }
        if (const int order = keys[a.position].compare(keys[b.position]); order != 0) return order < 0;
        return a.position < b.position;
    });
}

std::uint32_t checkedPosition(std::size_t index) {
    if (index > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("list too long to sort");
    return static_cast<std::uint32_t>(index);
}

}  // namespace lorvane::CollationSort
