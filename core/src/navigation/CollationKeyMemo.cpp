// The memo of collation keys.
#include "LorvaneCore/navigation/CollationKeyMemo.h"

#include "LorvaneCore/foundation/Text.h"

namespace lorvane {

void CollationKeyMemo::trim() {
    if (keys_.size() >= capacity) keys_.clear();
}

const std::string& CollationKeyMemo::key(const std::string& text) {
    if (const auto found = keys_.find(text); found != keys_.end()) return found->second;
    return keys_.emplace(text, text::collationKey(text)).first->second;
}

}  // namespace lorvane
