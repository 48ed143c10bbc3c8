// Building catalog read keys and finding the family of a full key.
#include "LorvaneCore/catalog/CatalogReadKey.h"

#include <algorithm>

namespace lorvane::CatalogReadKey {

// Joins country, locale and read key with colons and takes such a key apart again to test its
// family. The builders below make the read key part, each starting with its family's prefix, which
// isOfFamily later compares.
std::string fullKey(std::string_view country, std::string_view locale, std::string_view readKey) {
    std::string key;
    key.reserve(country.size() + locale.size() + readKey.size() + 2);
    key.append(country).append(":").append(locale).append(":").append(readKey);
    return key;
}

// Steps over two pieces and returns the rest uncut: "us:en:songs:a:0" gives "songs:a:0", colons
// included. With fewer than three pieces the last one found is returned, so "us:en" gives "en".
std::string_view readKeyOf(std::string_view fullKey) {
    std::string_view rest = fullKey;
    std::string_view last = fullKey;
    for (int piece = 0; piece < 3; ++piece) {
        while (!rest.empty() && rest.front() == ':') rest.remove_prefix(1);
        if (rest.empty()) break;
        if (piece == 2) return rest;
        const std::size_t colon = rest.find(':');
        last = rest.substr(0, colon);
        if (colon == std::string_view::npos) return last;
        rest.remove_prefix(colon + 1);
    }
    return last;
}

bool isOfFamily(std::string_view fullKey, std::string_view prefix) {
    return readKeyOf(fullKey).substr(0, prefix.size()) == prefix;
}

std::string search(std::string_view trimmedTerm, std::int64_t offset) {
    // A negative offset becomes 0, so -5 and 0 share one key.
    return std::string(searchPrefix) + std::string(trimmedTerm) + ":" + std::to_string(std::max<std::int64_t>(offset, 0));
}

std::string songPickerSearch(std::string_view trimmedQuery, std::int64_t offset) {
    return std::string(songPickerSearchPrefix) + std::string(trimmedQuery) + ":" + std::to_string(offset);
}

std::string suggestions(std::string_view term) { return std::string(suggestionsPrefix) + "v1:" + std::string(term); }

}  // namespace lorvane::CatalogReadKey
