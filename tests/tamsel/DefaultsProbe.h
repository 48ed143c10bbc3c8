// Test helpers over a defaults suite: whether a key holds a value of any type, and storing a
// value of a type picked by a case table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "LorvaneCore/foundation/Date.h"
#include "Platform/defaults/Defaults.h"

namespace tamsel {

inline bool holdsAnyValue(const lorvane::platform::Defaults& defaults, const std::string& key) {
    return defaults.data(key) || defaults.string(key) || defaults.date(key) || defaults.boolean(key) ||
           defaults.integer(key);
}

// Raw bytes, kept apart from text so a table can say which of the two it stores.
struct StoredData {
    std::string bytes;
};
using StoredValue = std::variant<StoredData, std::string, lorvane::Date, bool, std::int64_t>;

// Writes value under key with its own type; none removes the key.
inline void store(lorvane::platform::Defaults& defaults, const std::string& key,
                  const std::optional<StoredValue>& value) {
    if (!value) {
        defaults.remove(key);
        return;
    }
    struct Writer {
        lorvane::platform::Defaults& defaults;
        const std::string& key;
        void operator()(const StoredData& data) const { defaults.setData(key, data.bytes); }
        void operator()(const std::string& text) const { defaults.setString(key, text); }
        void operator()(lorvane::Date date) const { defaults.setDate(key, date); }
        void operator()(bool flag) const { defaults.setBoolean(key, flag); }
        void operator()(std::int64_t number) const { defaults.setInteger(key, number); }
    };
    std::visit(Writer{defaults, key}, *value);
}

}  // namespace tamsel
