// Reading and writing the catalog cache file's JSON form.
#include "LorvaneCore/catalog/CatalogCacheFile.h"

#include <algorithm>
#include <cmath>

namespace lorvane {

namespace json {

// Reads and writes the catalog cache as one JSON document with a version and a list of entries.
// decode checks the byte size, parses the text with DocumentBuilder through the SAX interface of
// nlohmann::json, converts the tree into entries, and checks version and entry count; a decoding
// error or a failed check gives an empty result. encode writes the same form from borrowed
// entries. keepsOnDisk tells from a key alone whether its entry belongs in the file.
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

namespace {

// Builds the document of a whole file. Each object's members are gathered first and placed once,
// so no key is copied while an object grows (an ordered object copies its keys when it grows);
// the file is read at every launch and may hold thousands of tracks.
class DocumentBuilder final : public nlohmann::json_sax<json::Json> {
public:
    bool null() override { return place(json::Json()); }
    bool boolean(bool value) override { return place(json::Json(value)); }
    bool number_integer(number_integer_t value) override { return place(json::Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return place(json::Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return place(json::Json(value)); }
    // The parser hands over its text by mutable reference, so it can be moved instead of copied.
    bool string(string_t& value) override { return place(json::Json(std::move(value))); }
    // JSON text has no binary values; returning false would stop the parse.
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override {
        // Each open object or array has a frame, so the last frame is the innermost container and
        // receives the next value.
        frames_.push_back(Frame{true, {}, {}, {}});
        return true;
    }
    bool key(string_t& value) override {
        // The key waits in the frame until its value is complete, which may take a whole nested
        // object; place then picks it up.
        frames_.back().key = std::move(value);
        return true;
    }
    bool end_object() override {
        // The frame leaves the stack before place runs, so the finished object lands in its parent
        // and not in itself.
        Frame frame = std::move(frames_.back());
        frames_.pop_back();
        json::Json object = json::Json::object();
        auto& members = object.get_ref<json::Json::object_t&>();
        members.reserve(frame.members.size());
        for (auto& [name, value] : frame.members) {
            // A repeated key keeps its first place and its last value, as the plain parser does.
            const auto same = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.first == name; });
            // For the members a:1, b:2, a:3 the object ends up as a:3, b:2.
            if (same != members.end()) {
                same->second = std::move(value);
            } else {
                // Appends through the underlying container, because the search above has already
                // shown that the name is new; the ordered object's own emplace would search the
                // members again.
                members.json::Json::object_t::Container::emplace_back(std::move(name), std::move(value));
            }
        }
        return place(std::move(object));
    }
    bool start_array(std::size_t) override {
        frames_.push_back(Frame{false, {}, {}, json::Json::array()});
        return true;
    }
    bool end_array() override {
        // The array must be moved out before pop_back destroys the frame that holds it.
        json::Json array = std::move(frames_.back().array);
        frames_.pop_back();
        return place(std::move(array));
    }
    // Returning false makes sax_parse report failure, which parseDocument turns into a
    // DecodingError.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    // Moves the finished tree out, so it is meant to be called once, after a successful parse.
    json::Json take() { return std::move(root_); }

private:
    // An object's frame uses key and members, an array's frame uses array, and isObject tells
    // place which of them applies.
    struct Frame {
        bool isObject;
        std::string key;
        std::vector<std::pair<std::string, json::Json>> members;
        json::Json array;
    };

    // Puts a finished value where it belongs: it becomes the root when no container is open, a
    // member under the waiting key in an object, or the next element in an array.
    bool place(json::Json value) {
        if (frames_.empty()) {
            root_ = std::move(value);
        } else if (frames_.back().isObject) {
            frames_.back().members.emplace_back(std::move(frames_.back().key), std::move(value));
        } else {
            frames_.back().array.push_back(std::move(value));
        }
        return true;
    }

    std::vector<Frame> frames_;
    json::Json root_;
};

json::Json parseDocument(std::string_view bytes) {
    DocumentBuilder builder;
    if (!json::Json::sax_parse(bytes.begin(), bytes.end(), &builder)) {
        throw json::DecodingError(json::DecodingError::Case::dataCorrupted, "The given data was not valid JSON.");
    }
    return builder.take();
}

}  // namespace

std::optional<std::vector<CatalogCacheEntry>> decode(std::string_view bytes) {
    // The size is tested first, so an oversized file is not parsed at all.
    if (bytes.size() > maximumBytes) return std::nullopt;
    try {
        const json::Json file = parseDocument(bytes);
        json::expectObject(file);
        const auto fileVersion = json::required<std::int64_t>(file, "version");
        auto decoded = json::required<std::vector<CatalogCacheEntry>>(file, "entries");
        // The version is compared after the entries are decoded. A file of another version whose
        // entries no longer fit therefore leaves through the exception, with the same empty
        // result.
        if (fileVersion != version || decoded.size() > maximumEntries) return std::nullopt;
        return decoded;
    } catch (const json::DecodingError&) {
        return std::nullopt;
    }
}

// Takes pointers so that the caller need not copy entries into a list; none may be null, as each
// is dereferenced.
std::string encode(const std::vector<const CatalogCacheEntry*>& entries) {
    json::Json file = json::Json::object();
    json::put(file, "version", version);
    json::Json list = json::Json::array();
    for (const CatalogCacheEntry* entry : entries) list.push_back(json::encode(*entry));
    file["entries"] = std::move(list);
    return json::dump(file);
}

// Keeps out keys that contain ":library" anywhere or end in ":home": "x:home" stays off the disk,
// while "x:home:2" may be stored.
bool keepsOnDisk(std::string_view fullKey) {
    if (fullKey.find(":library") != std::string_view::npos) return false;
    if (fullKey.find("tracks:library") != std::string_view::npos) return false;
    constexpr std::string_view homeEnding = ":home";
    // The length is tested first because the subtraction would wrap around for a key shorter than
    // the ending.
    return !(fullKey.size() >= homeEnding.size() && fullKey.substr(fullKey.size() - homeEnding.size()) == homeEnding);
}

}  // namespace CatalogCacheFile

}  // namespace lorvane
