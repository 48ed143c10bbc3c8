// The memo of collation keys.
#include "LorvaneCore/navigation/CollationKeyMemo.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "LorvaneCore/foundation/Text.h"
#include "LorvaneCore/foundation/TextHash.h"

namespace lorvane {

namespace {

// Computes the collation key of a text once and remembers it. Texts and keys are copied into
// character blocks, entries_ lists them, slots_ is a hash table of entry numbers, and metAt_ notes
// the entry last met at a list position so that a repeated read can skip hashing. Returned keys
// are views into the blocks and end with trim, which therefore belongs before a sort, not within
// it.
constexpr std::size_t blockLength = 64 * 1024;
// Has to be a power of two, because probing masks the hash with the size minus one; doubling keeps
// it so.
constexpr std::size_t firstSlotCount = 1024;
// A slot holds the upper half of the hash as a tag and the entry index plus one below it, so zero
// means empty.
constexpr std::uint64_t lowerHalf = 0xFFFF'FFFFu;

}  // namespace

void CollationKeyMemo::trim() {
    if (entries_.size() < capacity) return;
    blocks_.clear();
    free_ = nullptr;
    freeLength_ = 0;
    entries_.clear();
    slots_.clear();
    metAt_.clear();
}

std::string_view CollationKeyMemo::key(std::string_view text) { return entries_[entryFor(text)].key; }

std::string_view CollationKeyMemo::key(std::string_view text, std::size_t at) {
    if (at < metAt_.size()) {
        const std::uint32_t met = metAt_[at];
        // The text is compared because another list may hold a different one at this position.
        if (met != 0 && met <= entries_.size() && entries_[met - 1].text == text) return entries_[met - 1].key;
    } else if (at < capacity) {
        metAt_.resize(std::min(std::max(at + 1, metAt_.size() * 2), capacity), 0);
    }
    const std::uint32_t entry = entryFor(text);
    if (at < metAt_.size()) metAt_[at] = entry + 1;
    return entries_[entry].key;
}

std::uint32_t CollationKeyMemo::entryFor(std::string_view text) {
    if (slots_.empty()) slots_.assign(firstSlotCount, 0);
    const std::uint64_t hash = text::wordHash(text);
    const std::uint64_t tag = hash & ~lowerHalf;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask; slots_[i] != 0; i = (i + 1) & mask) {
        // A different tag rules the entry out without reading its text; equal tags still need the
        // comparison below.
        if ((slots_[i] & ~lowerHalf) != tag) continue;
        const auto entry = static_cast<std::uint32_t>((slots_[i] & lowerHalf) - 1);
        if (entries_[entry].text == text) return entry;
    }
    const std::string computed = text::collationKey(text);
    entries_.push_back(Entry{keep(text), keep(computed)});
    // Kept at most half full, so a probe for a new text ends soon.
    if (entries_.size() * 2 > slots_.size()) {
        // Slots lack the lower hash bits, so growing hashes the texts again. At 1024 slots the
        // 513th entry doubles the table, and the loop places that new entry too.
        slots_.assign(slots_.size() * 2, 0);
        for (std::size_t entry = 0; entry < entries_.size(); ++entry) place(text::wordHash(entries_[entry].text), entry);
    } else {
        place(hash, entries_.size() - 1);
    }
    return static_cast<std::uint32_t>(entries_.size() - 1);
}

void CollationKeyMemo::place(std::uint64_t hash, std::size_t entry) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = (hash & ~lowerHalf) | (std::uint64_t(entry) + 1);
}

// Blocks never move, so keys handed out stay where they are until the memo starts over.
std::string_view CollationKeyMemo::keep(std::string_view bytes) {
    if (bytes.size() > freeLength_) {
        const std::size_t length = std::max(blockLength, bytes.size());
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(length));
        free_ = blocks_.back().get();
        freeLength_ = length;
    }
    if (!bytes.empty()) std::memcpy(free_, bytes.data(), bytes.size());
    const std::string_view kept(free_, bytes.size());
    free_ += bytes.size();
    freeLength_ -= bytes.size();
    return kept;
}

}  // namespace lorvane
