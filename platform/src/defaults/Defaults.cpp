// The suite file: {"key": {"data": Base64}, {"string": text}, {"date": seconds since 2001},
// {"bool": true}, {"integer": n}}; one typed value per key.
#include "Platform/defaults/Defaults.h"

#include <mutex>

#include <QByteArray>
#include <nlohmann/json.hpp>

#include "Platform/AtomicFile.h"
#include "Platform/FileSystemError.h"

namespace lorvane::platform {

namespace {

using Json = nlohmann::ordered_json;

std::string base64(const std::string& bytes) {
    return QByteArray(bytes.data(), qsizetype(bytes.size())).toBase64().toStdString();
}

std::optional<std::string> fromBase64(const std::string& text) {
    auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return decoded.decoded.toStdString();
}

Json encodeValue(const Defaults::Value& value) {
    Json out = Json::object();
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                out["data"] = base64(v);
            } else if constexpr (std::is_same_v<T, std::u8string>) {
                out["string"] = std::string(v.begin(), v.end());
            } else if constexpr (std::is_same_v<T, Date>) {
                out["date"] = v.timeIntervalSinceReferenceDate();
            } else if constexpr (std::is_same_v<T, bool>) {
                out["bool"] = v;
            } else {
                out["integer"] = v;
            }
        },
        value);
    return out;
}

// A value this version cannot read makes the whole file unreadable, so nothing is dropped by a
// later write.
Defaults::Value decodeValue(const Json& entry) {
    if (!entry.is_object() || entry.size() != 1) throw std::runtime_error("not a typed value");
    const auto first = entry.begin();
    const std::string type = first.key();
    const Json& value = first.value();
    if (type == "data" && value.is_string()) {
        if (auto bytes = fromBase64(value.get<std::string>())) return *bytes;
    } else if (type == "string" && value.is_string()) {
        const auto text = value.get<std::string>();
        return std::u8string(text.begin(), text.end());
    } else if (type == "date" && value.is_number()) {
        return Date(value.get<double>());
    } else if (type == "bool" && value.is_boolean()) {
        return value.get<bool>();
    } else if (type == "integer" && value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    throw std::runtime_error("not a typed value");
}

template <class T>
std::optional<T> typed(const std::map<std::string, Defaults::Value>& values, const std::string& key) {
    const auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    if (const T* value = std::get_if<T>(&found->second)) return *value;
    return std::nullopt;
}

}  // namespace

Defaults::Defaults(std::filesystem::path preferencesFolder, std::string suiteName)
    : file_(preferencesFolder / (suiteName + ".json")) {
    const AtomicFile::Contents contents = AtomicFile::read(*file_, maximumFileBytes);
    if (!contents.bytes && !contents.oversized) return;
    try {
        if (contents.oversized) throw std::runtime_error("oversized");
        const Json document = Json::parse(*contents.bytes);
        if (!document.is_object()) throw std::runtime_error("not an object");
        std::map<std::string, Value> values;
        for (const auto& [key, entry] : document.items()) values.emplace(key, decodeValue(entry));
        values_ = std::move(values);
    } catch (const std::exception&) {
        // Kept for the user to inspect or restore; the next write starts a fresh suite file.
        const auto aside = AtomicFile::asideName(*file_, "unreadable");
        std::error_code failed;
        std::filesystem::rename(*file_, aside, failed);
        if (failed) throw FileSystemError(failed, *file_);
        setAside_ = aside;
    }
}

Defaults::Defaults(Defaults&& other) noexcept
    : file_(std::move(other.file_)), setAside_(std::move(other.setAside_)), values_(std::move(other.values_)) {}

Defaults& Defaults::operator=(Defaults&& other) noexcept {
    file_ = std::move(other.file_);
    setAside_ = std::move(other.setAside_);
    values_ = std::move(other.values_);
    return *this;
}

std::optional<std::string> Defaults::data(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return typed<std::string>(values_, key);
}

std::optional<std::string> Defaults::string(const std::string& key) const {
    std::unique_lock lock(mutex_);
    auto text = typed<std::u8string>(values_, key);
    lock.unlock();
    if (!text) return std::nullopt;
    return std::string(text->begin(), text->end());
}

std::optional<Date> Defaults::date(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return typed<Date>(values_, key);
}
std::optional<bool> Defaults::boolean(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return typed<bool>(values_, key);
}
std::optional<std::int64_t> Defaults::integer(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return typed<std::int64_t>(values_, key);
}

void Defaults::setData(const std::string& key, const std::string& bytes) { store(key, Value(bytes)); }
void Defaults::setString(const std::string& key, const std::string& text) {
    store(key, Value(std::u8string(text.begin(), text.end())));
}
void Defaults::setDate(const std::string& key, Date date) { store(key, Value(date)); }
void Defaults::setBoolean(const std::string& key, bool value) { store(key, Value(value)); }
void Defaults::setInteger(const std::string& key, std::int64_t value) { store(key, Value(value)); }
void Defaults::remove(const std::string& key) { store(key, std::nullopt); }

void Defaults::removeAll() {
    std::lock_guard writing(writing_);
    {
        std::lock_guard lock(mutex_);
        if (values_.empty()) return;
    }
    if (file_) AtomicFile::write(*file_, encoded({}));
    std::lock_guard lock(mutex_);
    values_.clear();
}

void Defaults::store(const std::string& key, std::optional<Value> value) {
    // Readers wait for the copy of the values, not for the file: a suite holding a saved queue
    // takes a while to encode and write, on whichever thread writes it.
    std::lock_guard writing(writing_);
    std::unique_lock lock(mutex_);
    std::map<std::string, Value> next = values_;
    lock.unlock();
    if (value) {
        next.insert_or_assign(key, std::move(*value));
    } else if (next.erase(key) == 0) {
        return;
    }
    if (file_) {
        const std::string bytes = encoded(next);
        // Written, it would be set aside whole at the next start, every other value with it.
        if (bytes.size() > maximumFileBytes) throw FileSystemError(std::make_error_code(std::errc::file_too_large), *file_);
        AtomicFile::write(*file_, bytes);
    }
    lock.lock();
    values_ = std::move(next);
}

std::string Defaults::encoded(const std::map<std::string, Value>& values) const {
    Json document = Json::object();
    for (const auto& [key, value] : values) document[key] = encodeValue(value);
    return document.dump();
}

}  // namespace lorvane::platform
