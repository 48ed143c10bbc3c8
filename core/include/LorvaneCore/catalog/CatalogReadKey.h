// The keys of catalog reads: the read key each family builds, the full key that puts the
// storefront country and the locale in front of it, and the family a full key belongs to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lorvane::CatalogReadKey {

// The first characters of the read keys of each family.
inline constexpr std::string_view searchPrefix = "search:";
inline constexpr std::string_view songPickerSearchPrefix = "song-picker-search:";
inline constexpr std::string_view suggestionsPrefix = "suggestions:";
inline constexpr std::string_view accountPlaylistsPrefix = "library-account-playlists-v";
inline constexpr std::string_view home = "home";

// country, ":", locale, ":", readKey.
std::string fullKey(std::string_view country, std::string_view locale, std::string_view readKey);

// The read key inside a full key: the key split at colons into at most three pieces, empty
// pieces skipped, the rest of the key (colons included) being the third; the last piece. A key
// without colons is its own read key.
std::string_view readKeyOf(std::string_view fullKey);

// Whether the full key's read key begins with prefix. A term that holds a prefix further on
// ("rain:search:x") never makes its key part of another family.
bool isOfFamily(std::string_view fullKey, std::string_view prefix);

// "search:", the term, ":", the offset (negative offsets as 0).
std::string search(std::string_view trimmedTerm, std::int64_t offset);
// "song-picker-search:", the query, ":", the offset.
std::string songPickerSearch(std::string_view trimmedQuery, std::int64_t offset);
// "suggestions:v1:" and the term.
std::string suggestions(std::string_view term);

}  // namespace lorvane::CatalogReadKey
