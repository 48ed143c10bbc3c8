// UpdateDefaults: the small key-value store the update checker keeps its state in between
// launches, shaped like the platform's user defaults: typed values under text keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "LorvaneCore/foundation/Date.h"

namespace tamsel {

class UpdateDefaults {
public:
    // Raw bytes, kept apart from text so a stored value keeps its type.
    struct Data {
        std::string bytes;
        friend bool operator==(const Data&, const Data&) = default;
    };
    using Value = std::variant<Data, std::string, lorvane::Date, bool, std::int64_t>;

    UpdateDefaults() = default;
    UpdateDefaults(const UpdateDefaults&) = delete;
    UpdateDefaults& operator=(const UpdateDefaults&) = delete;
    virtual ~UpdateDefaults() = default;

    // The value under key, of whatever type it was stored with; nothing when absent.
    virtual std::optional<Value> object(std::string_view key) const = 0;
    virtual void set(std::string_view key, Value value) = 0;
    virtual void remove(std::string_view key) = 0;

    // Typed reads: a value stored with another type reads as nothing.
    std::optional<Data> data(std::string_view key) const { return as<Data>(key); }
    std::optional<std::string> string(std::string_view key) const { return as<std::string>(key); }
    std::optional<lorvane::Date> date(std::string_view key) const { return as<lorvane::Date>(key); }
    std::optional<bool> boolean(std::string_view key) const { return as<bool>(key); }
    std::optional<std::int64_t> integer(std::string_view key) const { return as<std::int64_t>(key); }

private:
    template <class T>
    std::optional<T> as(std::string_view key) const {
        std::optional<Value> value = object(key);
        if (!value || !std::holds_alternative<T>(*value)) {
            return std::nullopt;
        }
        return std::get<T>(std::move(*value));
    }
};

}  // namespace tamsel
