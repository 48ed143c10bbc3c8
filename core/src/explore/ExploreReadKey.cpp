// The Explore read key.
#include "LorvaneCore/explore/ExploreReadKey.h"

#include "LorvaneCore/foundation/Text.h"

namespace lorvane::ExploreReadKey {

// Joins the inputs of a read with colons in a fixed order, so equal inputs give equal keys.
// Without a selection its two slots stay empty, and the query is trimmed, so " jazz " and "jazz"
// share a key.
std::string make(CatalogExploreSection section, const std::optional<CatalogExploreItem>& selected,
                 std::string_view query, std::int64_t offset, const std::optional<std::string>& nextReference) {
    std::string key = "explore-v7:";
    key += rawValue(section);
    key += ":";
    if (selected) key += rawValue(selected->kind);
    key += ":";
    if (selected) key += selected->id;
    key += ":" + text::trimmingWhitespaceAndNewlines(query) + ":" + std::to_string(offset) + ":" +
           nextReference.value_or(std::string());
    return key;
}

}  // namespace lorvane::ExploreReadKey
