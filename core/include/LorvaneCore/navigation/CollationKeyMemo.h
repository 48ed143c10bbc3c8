// Collation keys of texts already seen, so sorting a list again (after a source changed) does
// not ask the collator again for every title.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace lorvane {

// An open-addressing table over texts and keys kept in large blocks: a lookup is one hash, a
// probe or two and one text comparison, with no allocation once a text is known. A lookup that
// says where it meets the text first tries the text met there last time.
class CollationKeyMemo {
public:
    // Beyond this many texts the memo starts over, so a long session cannot grow it without end.
    static constexpr std::size_t capacity = 200'000;

    // Starts over when full. Call it before taking keys: it invalidates those taken before.
    void trim();
    // Stays valid until the next trim.
    std::string_view key(std::string_view text);
    // `at` is where the caller meets the text, such as its position in a list: a list derived
    // again mostly holds the same texts at the same places, found without hashing.
    std::string_view key(std::string_view text, std::size_t at);
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::string_view text;
        std::string_view key;
    };

    // Finds or adds the text's entry.
    std::uint32_t entryFor(std::string_view text);
    std::string_view keep(std::string_view bytes);
    void place(std::uint64_t hash, std::size_t entry);

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    std::size_t freeLength_ = 0;
    std::vector<Entry> entries_;
    // The hash's upper half, then the entry's number plus one; 0 marks a free slot.
    std::vector<std::uint64_t> slots_;
    // The entry met at each place, plus one; 0 where none was.
    std::vector<std::uint32_t> metAt_;
};

}  // namespace lorvane
