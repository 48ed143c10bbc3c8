// Reading and writing the catalog cache file's JSON form.
#include "LorvaneCore/catalog/CatalogCacheFile.h"

namespace lorvane {

namespace json {

CatalogCacheEntry Coding<CatalogCacheEntry>::decode(const Json& value) {
    CatalogCacheEntry entry;
    entry.key = required<std::string>(value, "key");
    entry.result = required<CatalogResults>(value, "result");
    entry.createdAt = required<Date>(value, "createdAt");
    entry.expiresAt = required<Date>(value, "expiresAt");
    return entry;
}

void Coding<CatalogCacheEntry>::encode(Json& out, const CatalogCacheEntry& value) {
    out = Json::object();
    put(out, "key", value.key);
    put(out, "result", value.result);
    put(out, "createdAt", value.createdAt);
    put(out, "expiresAt", value.expiresAt);
}

}  // namespace json

namespace CatalogCacheFile {

std::optional<std::vector<CatalogCacheEntry>> decode(std::string_view bytes) {
    if (bytes.size() > maximumBytes) return std::nullopt;
    try {
        const json::Json file = json::parse(bytes);
        json::expectObject(file);
        const auto fileVersion = json::required<std::int64_t>(file, "version");
        auto decoded = json::required<std::vector<CatalogCacheEntry>>(file, "entries");
        if (fileVersion != version || decoded.size() > maximumEntries) return std::nullopt;
        return decoded;
    } catch (const json::DecodingError&) {
        return std::nullopt;
    }
}

std::string encode(const std::vector<const CatalogCacheEntry*>& entries) {
    json::Json file = json::Json::object();
    json::put(file, "version", version);
    json::Json list = json::Json::array();
    for (const CatalogCacheEntry* entry : entries) list.push_back(json::encode(*entry));
    file["entries"] = std::move(list);
    return json::dump(file);
}

bool keepsOnDisk(std::string_view fullKey) {
    if (fullKey.find(":library") != std::string_view::npos) return false;
    if (fullKey.find("tracks:library") != std::string_view::npos) return false;
    constexpr std::string_view homeEnding = ":home";
    return !(fullKey.size() >= homeEnding.size() && fullKey.substr(fullKey.size() - homeEnding.size()) == homeEnding);
}

}  // namespace CatalogCacheFile

}  // namespace lorvane
