// The catalog cache file: its entries, its JSON form and the rules that make a file usable
// (size, version, number of entries), and which reads it never keeps.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LorvaneCore/catalog/CatalogResults.h"
#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Json.h"

namespace lorvane {

struct CatalogCacheEntry {
    // The full key of the read.
    std::string key;
    CatalogResults result;
    Date createdAt;
    // createdAt plus the read's lifetime.
    Date expiresAt;
};

namespace CatalogCacheFile {

inline constexpr std::size_t maximumBytes = 8388608;
inline constexpr std::size_t maximumEntries = 32;
inline constexpr std::int64_t version = 1;

// The entries of a file's bytes, in file order; none when the file is larger than maximumBytes,
// does not decode (a missing key, a wrong type, one bad entry), has another version or holds
// more than maximumEntries entries.
std::optional<std::vector<CatalogCacheEntry>> decode(std::string_view bytes);

// The compact JSON text of a file holding entries. Throws json::EncodingError.
std::string encode(const std::vector<const CatalogCacheEntry*>& entries);

// Reads of the user's library (":library" anywhere, or "tracks:library") and the home page (a key
// ending ":home") are never kept on disk.
bool keepsOnDisk(std::string_view fullKey);

}  // namespace CatalogCacheFile

}  // namespace lorvane

template <>
struct lorvane::json::Coding<lorvane::CatalogCacheEntry> {
    static CatalogCacheEntry decode(const Json& value);
    static void encode(Json& out, const CatalogCacheEntry& value);
};
