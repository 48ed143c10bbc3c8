// JSON coding of stored and exchanged values over nlohmann::ordered_json (key order matters).
//
// Writing: each value type has an ADL `to_json(Json&, const T&)` that fills an object with
// json::put / json::putIfPresent, in field order. Reading: an ADL `from_json(const Json&, T&)`
// that reads with json::required / json::optional. Reading is strict the way the stored forms
// need: a missing or null optional key gives the default, a missing required key or a value of
// the wrong JSON type fails the whole value with a DecodingError that names its coding path.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Error.h"
#include "LorvaneCore/foundation/RawValue.h"
#include "LorvaneCore/foundation/UUID.h"

namespace lorvane::json {

using Json = nlohmann::ordered_json;

class DecodingError final : public Error {
public:
    enum class Case { keyNotFound, valueNotFound, typeMismatch, dataCorrupted };

    DecodingError(Case errorCase, std::string debugDescription, std::vector<std::string> codingPath = {});

    Case errorCase() const { return case_; }
    const std::vector<std::string>& codingPath() const { return codingPath_; }
    const std::string& debugDescription() const { return debugDescription_; }
    // The path joined with "." ("history.Index 3.track.id"), for diagnostics.
    std::string codingPathText() const;

    // The texts the platform's decoder gives users for each kind.
    std::string description() const override;
    // The platform coder's domain and codes: missing values share one code, bad values another.
    std::string domain() const override { return "NSCocoaErrorDomain"; }
    int code() const override;

    // Called while the error travels out of nested values, so the path reads outermost first.
    void prependPath(std::string component);

private:
    Case case_;
    std::string debugDescription_;
    std::vector<std::string> codingPath_;
};

// A value the JSON form cannot hold (a number that is not finite): the whole write fails, so
// a stored document is never written with a null where a number belongs.
class EncodingError final : public Error {
public:
    explicit EncodingError(std::string debugDescription);

    const std::string& debugDescription() const { return debugDescription_; }
    std::string description() const override;
    std::string domain() const override { return "lorvane.json.EncodingError"; }
    int code() const override { return 1; }

private:
    std::string debugDescription_;
};

// Parses JSON text; text that is not JSON fails as dataCorrupted.
Json parse(std::string_view text);
// Compact text, as the stored files hold it ("/" is not escaped, non-ASCII is kept as UTF-8).
std::string dump(const Json& value);

// The JSON type name used in mismatch messages ("a string", "a number", ...).
std::string_view describeType(const Json& value);

[[noreturn]] void throwTypeMismatch(std::string_view expected, const Json& found);

template <class T, class = void>
struct Coding {
    static T decode(const Json& value) {
        T result{};
        from_json(value, result);
        return result;
    }
    static void encode(Json& out, const T& value) { to_json(out, value); }
};

template <class T>
T decode(const Json& value) {
    return Coding<T>::decode(value);
}

template <class T>
Json encode(const T& value) {
    Json out;
    Coding<T>::encode(out, value);
    return out;
}

// Reads a whole value from JSON text.
template <class T>
T decodeText(std::string_view text) {
    return decode<T>(parse(text));
}

template <class T>
std::string encodeText(const T& value) {
    return dump(encode(value));
}

// Fails unless `value` is a JSON object; every keyed read checks this first.
void expectObject(const Json& value);

// The value under `key`, or null when the key is absent; fails unless `object` is an object.
const Json* find(const Json& object, std::string_view key);

// Decodes the value found under `key`, naming the key in the path of any failure.
template <class T>
T decodeMember(const Json& value, std::string_view key) {
    try {
        return decode<T>(value);
    } catch (DecodingError& error) {
        error.prependPath(std::string(key));
        throw;
    }
}

template <class T>
T required(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    if (value == nullptr) {
        throw DecodingError(DecodingError::Case::keyNotFound,
                            "No value associated with key \"" + std::string(key) + "\".",
                            {std::string(key)});
    }
    if (value->is_null()) {
        throw DecodingError(DecodingError::Case::valueNotFound,
                            "Expected a value for key \"" + std::string(key) + "\" but found null instead.",
                            {std::string(key)});
    }
    return decodeMember<T>(*value, key);
}

// A missing or null key gives none; a present value of the wrong type still fails.
template <class T>
std::optional<T> optional(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    if (value == nullptr || value->is_null()) return std::nullopt;
    return decodeMember<T>(*value, key);
}

// A missing or null key gives `fallback`.
template <class T>
T optional(const Json& object, std::string_view key, T fallback) {
    auto value = optional<T>(object, key);
    return value ? std::move(*value) : std::move(fallback);
}

template <class T>
void put(Json& object, std::string_view key, const T& value) {
    object[std::string(key)] = encode(value);
}

// An absent optional is left out, never written as null.
template <class T>
void putIfPresent(Json& object, std::string_view key, const std::optional<T>& value) {
    if (value) put(object, key, *value);
}

// Enumeration cases with payloads are single-key objects: {"artist": {"_0": ...}}; a case
// without payload is {"reset": {}}.
struct CaseObject {
    std::string_view key;
    const Json& payload;
};

// Finds the one key of `object` that names a case (the result refers into `object`, which must
// outlive it); keys naming no case are ignored. None or more than one fails as a type mismatch
// with the platform's message.
CaseObject singleCase(const Json& object, std::span<const std::string_view> caseKeys);

// Writes {key: payload}.
Json caseObject(std::string_view key, Json payload = Json::object());

// ---- Codings of the basic types.

template <>
struct Coding<bool> {
    static bool decode(const Json& value);
    static void encode(Json& out, bool value) { out = value; }
};

template <>
struct Coding<std::string> {
    static std::string decode(const Json& value);
    static void encode(Json& out, const std::string& value) { out = value; }
};

// Whole numbers: integral JSON numbers in range, or a fractional-form number with an exact
// whole value; anything else fails.
std::int64_t decodeSignedInteger(const Json& value, std::int64_t min, std::int64_t max,
                                 std::string_view typeName);
std::uint64_t decodeUnsignedInteger(const Json& value, std::uint64_t max, std::string_view typeName);

template <class T>
struct Coding<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static T decode(const Json& value) {
        if constexpr (std::is_signed_v<T>) {
            return static_cast<T>(decodeSignedInteger(value, std::numeric_limits<T>::min(),
                                                      std::numeric_limits<T>::max(), "Int"));
        } else {
            return static_cast<T>(decodeUnsignedInteger(value, std::numeric_limits<T>::max(), "UInt"));
        }
    }
    static void encode(Json& out, T value) { out = value; }
};

// Doubles with no fractional part are written as integers (240, not 240.0), the rest in the
// shortest form that reads back to the same double; NaN and infinities fail with EncodingError.
double decodeDouble(const Json& value);
void encodeDouble(Json& out, double value);

template <>
struct Coding<double> {
    static double decode(const Json& value) { return decodeDouble(value); }
    static void encode(Json& out, double value) { encodeDouble(out, value); }
};

template <class T>
struct Coding<std::vector<T>> {
    static std::vector<T> decode(const Json& value) {
        if (!value.is_array()) throwTypeMismatch("Array", value);
        std::vector<T> result;
        result.reserve(value.size());
        std::size_t index = 0;
        for (const auto& element : value) {
            try {
                result.push_back(json::decode<T>(element));
            } catch (DecodingError& error) {
                error.prependPath("Index " + std::to_string(index));
                throw;
            }
            ++index;
        }
        return result;
    }
    static void encode(Json& out, const std::vector<T>& values) {
        out = Json::array();
        for (const auto& value : values) out.push_back(json::encode(value));
    }
};

template <class T>
struct Coding<std::optional<T>> {
    static std::optional<T> decode(const Json& value) {
        if (value.is_null()) return std::nullopt;
        return json::decode<T>(value);
    }
    static void encode(Json& out, const std::optional<T>& value) {
        if (value) {
            Coding<T>::encode(out, *value);
        } else {
            out = nullptr;
        }
    }
};

[[noreturn]] void throwUnknownRawValue(std::string_view typeName, const std::string& text);

template <RawValueEnum E>
struct Coding<E> {
    static E decode(const Json& value) {
        const std::string text = Coding<std::string>::decode(value);
        if (auto result = fromRawValue<E>(text)) return *result;
        throwUnknownRawValue(RawValues<E>::typeName, text);
    }
    static void encode(Json& out, E value) { out = std::string(rawValue(value)); }
};

template <>
struct Coding<Date> {
    static Date decode(const Json& value) { return Date(decodeDouble(value)); }
    static void encode(Json& out, Date value) { encodeDouble(out, value.timeIntervalSinceReferenceDate()); }
};

template <>
struct Coding<UUID> {
    static UUID decode(const Json& value);
    static void encode(Json& out, const UUID& value) { out = value.uuidString(); }
};

}  // namespace lorvane::json
