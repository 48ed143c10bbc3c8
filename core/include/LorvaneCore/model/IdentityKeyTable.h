// A flat open-addressing table keyed by identity texts (a resource identifier, a catalog song
// identifier, an ISRC), probed with views so that asking builds no key.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "LorvaneCore/foundation/TextHash.h"
#include "LorvaneCore/model/ResourceID.h"

namespace lorvane {

// One key: the space it belongs to and its text. Every kind and origin of resource identifier
// is a space of its own, so equal texts of different identifiers stay apart.
struct IdentityKey {
    std::uint8_t space;
    std::string_view text;

    static IdentityKey of(const ResourceID& id) { return of(id.kind, id.origin, id.rawValue); }
    static IdentityKey of(ResourceKind kind, ResourceOrigin origin, std::string_view rawValue) {
        return {static_cast<std::uint8_t>(1 + 2 * static_cast<int>(kind) + static_cast<int>(origin)), rawValue};
    }
    static IdentityKey catalogSong(std::string_view text) { return {catalogSongSpace, text}; }
    static IdentityKey isrc(std::string_view code) { return {isrcSpace, code}; }
    static IdentityKey isrc(const std::array<char, 12>& code) { return {isrcSpace, {code.data(), code.size()}}; }

    std::uint64_t hash() const { return text::wordHash(text, std::uint64_t{space} << 56); }

    // After the identifier spaces (five kinds, two origins); 0 marks a free slot.
    static constexpr std::uint8_t catalogSongSpace = 11;
    static constexpr std::uint8_t isrcSpace = 12;
};

// A text of up to 15 bytes held in place; a longer one is held by the table that kept it, and
// this names its place there. Identifiers and ISRCs are nearly always short, so a probe reads the
// key from the slot itself.
class CompactText {
public:
    static constexpr std::size_t inlineCapacity = 15;

    bool isInline() const { return size_ != longText; }
    std::string_view inlineText() const { return {bytes_, size_}; }
    std::pair<std::uint32_t, std::uint32_t> place() const {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        std::memcpy(&offset, bytes_, sizeof offset);
        std::memcpy(&length, bytes_ + sizeof offset, sizeof length);
        return {offset, length};
    }

    static CompactText holding(std::string_view text) {
        CompactText compact;
        compact.size_ = static_cast<std::uint8_t>(text.size());
        std::memcpy(compact.bytes_, text.data(), text.size());
        return compact;
    }
    static CompactText at(std::uint32_t offset, std::uint32_t length) {
        CompactText compact;
        compact.size_ = longText;
        std::memcpy(compact.bytes_, &offset, sizeof offset);
        std::memcpy(compact.bytes_ + sizeof offset, &length, sizeof length);
        return compact;
    }

private:
    static constexpr std::uint8_t longText = 0xFF;

    std::uint8_t size_ = 0;
    char bytes_[inlineCapacity]{};
};

// Linear probing over a power-of-two number of slots. A probe reads a dense array of 8-bit tags
// taken from the key's hash, and a slot only when its tag matches: a key that is not there costs
// a read of a few neighbouring tags, even with the slots seven eighths full, which keeps a
// library's table at half the memory of the usual half-full one. It only grows, and is emptied
// whole; payloads stay where they are until the next insertion.
template <class Payload>
class IdentityKeyTable {
public:
    std::size_t size() const { return count_; }

    void clear() {
        std::fill(tags_.begin(), tags_.end(), free);
        longTexts_.clear();
        count_ = 0;
    }

    void reserve(std::size_t keys) {
        if (8 * keys > 7 * tags_.size()) rehash(std::bit_ceil(std::max<std::size_t>(16, 8 * keys / 7 + 1)));
    }

    const Payload* find(const IdentityKey& key) const {
        if (count_ == 0) return nullptr;
        const std::size_t at = probe(key, key.hash());
        return tags_[at] == free ? nullptr : &slots_[at].payload;
    }
    Payload* find(const IdentityKey& key) {
        return const_cast<Payload*>(std::as_const(*this).find(key));
    }

    // The payload under the key, and whether it was added (with `payload`) by this call.
    std::pair<Payload*, bool> tryEmplace(const IdentityKey& key, Payload payload = {}) {
        reserve(count_ + 1);
        const std::uint64_t hash = key.hash();
        const std::size_t at = probe(key, hash);
        Slot& slot = slots_[at];
        if (tags_[at] != free) return {&slot.payload, false};
        tags_[at] = tagOf(hash);
        slot.space = key.space;
        slot.key = keep(key.text);
        slot.payload = std::move(payload);
        ++count_;
        return {&slot.payload, true};
    }

    // Texts that payloads hold, kept like the keys.
    CompactText keep(std::string_view text) {
        if (text.size() <= CompactText::inlineCapacity) return CompactText::holding(text);
        const auto offset = static_cast<std::uint32_t>(longTexts_.size());
        longTexts_.append(text);
        return CompactText::at(offset, static_cast<std::uint32_t>(text.size()));
    }
    std::string_view text(const CompactText& compact) const {
        if (compact.isInline()) return compact.inlineText();
        const auto [offset, length] = compact.place();
        return std::string_view(longTexts_).substr(offset, length);
    }

    template <class Visit>
    void forEachPayload(Visit visit) {
        for (std::size_t at = 0; at < tags_.size(); ++at) {
            if (tags_[at] != free) visit(slots_[at].payload);
        }
    }
    // Each key with its payload; the key's text is valid until the table next keeps a text.
    template <class Visit>
    void forEachEntry(Visit visit) {
        for (std::size_t at = 0; at < tags_.size(); ++at) {
            if (tags_[at] != free) visit(IdentityKey{slots_[at].space, text(slots_[at].key)}, slots_[at].payload);
        }
    }

private:
    static constexpr std::uint8_t free = 0;

    struct Slot {
        std::uint8_t space = 0;
        CompactText key;
        Payload payload{};
    };

    static std::uint8_t tagOf(std::uint64_t hash) {
        const auto tag = static_cast<std::uint8_t>(hash >> 56);
        return tag == free ? 1 : tag;
    }

    // The slot holding the key, or the free slot where it belongs.
    std::size_t probe(const IdentityKey& key, std::uint64_t hash) const {
        const std::size_t mask = tags_.size() - 1;
        const std::uint8_t tag = tagOf(hash);
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const std::uint8_t seen = tags_[at];
            if (seen == free) return at;
            if (seen == tag && slots_[at].space == key.space && text(slots_[at].key) == key.text) return at;
        }
    }

    void rehash(std::size_t capacity) {
        std::vector<std::uint8_t> oldTags = std::exchange(tags_, std::vector<std::uint8_t>(capacity, free));
        std::vector<Slot> oldSlots = std::exchange(slots_, std::vector<Slot>(capacity));
        const std::size_t mask = capacity - 1;
        for (std::size_t old = 0; old < oldTags.size(); ++old) {
            if (oldTags[old] == free) continue;
            const std::uint64_t hash = IdentityKey{oldSlots[old].space, text(oldSlots[old].key)}.hash();
            std::size_t at = hash & mask;
            while (tags_[at] != free) at = (at + 1) & mask;
            tags_[at] = oldTags[old];
            slots_[at] = std::move(oldSlots[old]);
        }
    }

    std::vector<std::uint8_t> tags_;
    std::vector<Slot> slots_;
    std::string longTexts_;
    std::size_t count_ = 0;
};

}  // namespace lorvane
