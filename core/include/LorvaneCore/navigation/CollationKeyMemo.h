// Collation keys of texts already seen, so sorting a list again (after a source changed) does
// not ask the collator again for every title.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

namespace lorvane {

class CollationKeyMemo {
public:
    // Beyond this many texts the memo starts over, so a long session cannot grow it without end.
    static constexpr std::size_t capacity = 200'000;

    // Starts over when full. Call it before taking keys: it invalidates those taken before.
    void trim();
    // Stays valid until the next trim.
    const std::string& key(const std::string& text);
    std::size_t size() const { return keys_.size(); }

private:
    std::unordered_map<std::string, std::string> keys_;
};

}  // namespace lorvane
