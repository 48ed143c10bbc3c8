// The in-memory store: a map from key to typed value.
#include "TamselCommerceUpdates/InMemoryUpdateDefaults.h"

namespace tamsel {

// One map answers every call, and a missing key is an ordinary case: reading it gives nothing,
// writing creates the entry and removing it does nothing.
std::optional<UpdateDefaults::Value> InMemoryUpdateDefaults::object(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return std::nullopt;
    }
    return found->second;
}

// Whatever value the key held before is replaced.
void InMemoryUpdateDefaults::set(std::string_view key, Value value) {
    values_.insert_or_assign(std::string(key), std::move(value));
}

void InMemoryUpdateDefaults::remove(std::string_view key) {
    const auto found = values_.find(key);
    if (found != values_.end()) {
        values_.erase(found);
    }
}

}  // namespace tamsel
