// The hashes of the identities an area's rows have had so far, in one flat table made room for
// once: a set of nodes would allocate one per row, and a load reads hundreds of thousands.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <vector>

namespace lorvane {

class IdentityHashes {
public:
    // Room for `expected` hashes; more still fit, the table then grows.
    explicit IdentityHashes(std::size_t expected) : table_(std::bit_ceil(std::max<std::size_t>(16, expected * 2))) {}

    // False when the hash was already there.
    bool insert(std::size_t hash) {
        // Zero marks an empty place: a hash of zero shares one with a hash of one, and two rows
        // that only seem to share an identity go to the exact read, which tells them apart.
        if (hash == 0) hash = 1;
        if ((count_ + 1) * 2 > table_.size()) grow();
        if (!place(table_, hash)) return false;
        ++count_;
        return true;
    }

private:
    static bool place(std::vector<std::size_t>& table, std::size_t hash) {
        const std::size_t mask = table.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            if (table[at] == hash) return false;
            if (table[at] == 0) {
                table[at] = hash;
                return true;
            }
        }
    }

    // More rows than were counted: another connection added some between the count and the read.
    void grow() {
        std::vector<std::size_t> larger(table_.size() * 2);
        for (std::size_t hash : table_) {
            if (hash != 0) place(larger, hash);
        }
        table_ = std::move(larger);
    }

    std::vector<std::size_t> table_;
    std::size_t count_ = 0;
};

}  // namespace lorvane
