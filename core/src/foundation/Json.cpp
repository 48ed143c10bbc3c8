// Strict readers of the basic JSON types and the error texts of failed decodes.
#include "LorvaneCore/foundation/Json.h"

#include <charconv>

namespace lorvane::json {

DecodingError::DecodingError(Case errorCase, std::string debugDescription, std::vector<std::string> codingPath)
    : case_(errorCase), debugDescription_(std::move(debugDescription)), codingPath_(std::move(codingPath)) {}

std::string DecodingError::codingPathText() const {
    std::string text;
    for (const auto& component : codingPath_) {
        if (!text.empty()) text += '.';
        text += component;
    }
    return text;
}

std::string DecodingError::description() const {
    switch (case_) {
    case Case::keyNotFound:
    case Case::valueNotFound:
        return "The data couldn’t be read because it is missing.";
    case Case::typeMismatch:
    case Case::dataCorrupted:
        break;
    }
    return "The data couldn’t be read because it isn’t in the correct format.";
}

int DecodingError::code() const {
    constexpr int valueNotFoundCode = 4865;
    constexpr int readCorruptCode = 4864;
    return case_ == Case::keyNotFound || case_ == Case::valueNotFound ? valueNotFoundCode : readCorruptCode;
}

void DecodingError::prependPath(std::string component) {
    codingPath_.insert(codingPath_.begin(), std::move(component));
}

EncodingError::EncodingError(std::string debugDescription) : debugDescription_(std::move(debugDescription)) {}

std::string EncodingError::description() const {
    return "The data couldn’t be written because it isn’t in the correct format.";
}

Json parse(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception&) {
        // Besides syntax errors this catches numbers too large for a double ("1e400").
        throw DecodingError(DecodingError::Case::dataCorrupted, "The given data was not valid JSON.");
    }
}

std::string dump(const Json& value) {
    // Invalid UTF-8 in a stored text must not make the whole file unwritable.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string_view describeType(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "a dictionary";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    case Json::value_t::binary:
    case Json::value_t::discarded: break;
    }
    return "data";
}

void throwTypeMismatch(std::string_view expected, const Json& found) {
    throw DecodingError(DecodingError::Case::typeMismatch,
                        "Expected to decode " + std::string(expected) + " but found " +
                            std::string(describeType(found)) + " instead.");
}

void expectObject(const Json& value) {
    if (!value.is_object()) throwTypeMismatch("Dictionary<String, Any>", value);
}

const Json* find(const Json& object, std::string_view key) {
    expectObject(object);
    const auto it = object.find(std::string(key));
    return it == object.end() ? nullptr : &*it;
}

CaseObject singleCase(const Json& object, std::span<const std::string_view> caseKeys) {
    expectObject(object);
    const Json* payload = nullptr;
    std::string_view foundKey;
    int found = 0;
    for (auto it = object.begin(); it != object.end(); ++it) {
        for (const auto caseKey : caseKeys) {
            if (it.key() == caseKey) {
                ++found;
                foundKey = caseKey;
                payload = &it.value();
            }
        }
    }
    if (found != 1) {
        throw DecodingError(DecodingError::Case::typeMismatch, "Invalid number of keys found, expected one.");
    }
    if (!payload->is_object()) {
        DecodingError error(DecodingError::Case::typeMismatch, "Expected to decode Dictionary<String, Any> but found " +
                                                                  std::string(describeType(*payload)) + " instead.");
        error.prependPath(std::string(foundKey));
        throw error;
    }
    return CaseObject{foundKey, *payload};
}

Json caseObject(std::string_view key, Json payload) {
    Json object = Json::object();
    object[std::string(key)] = std::move(payload);
    return object;
}

bool Coding<bool>::decode(const Json& value) {
    if (!value.is_boolean()) throwTypeMismatch("Bool", value);
    return value.get<bool>();
}

std::string Coding<std::string>::decode(const Json& value) {
    if (!value.is_string()) throwTypeMismatch("String", value);
    return value.get<std::string>();
}

namespace {

[[noreturn]] void throwNumberDoesNotFit(const Json& value, std::string_view typeName) {
    throw DecodingError(DecodingError::Case::dataCorrupted,
                        "Parsed JSON number <" + value.dump() + "> does not fit in " + std::string(typeName) + ".");
}

}  // namespace

std::int64_t decodeSignedInteger(const Json& value, std::int64_t min, std::int64_t max, std::string_view typeName) {
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const auto number = value.get<std::int64_t>();
        if (number >= min && number <= max) return number;
    } else if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(max)) return static_cast<std::int64_t>(number);
    } else if (value.is_number_float()) {
        const double number = value.get<double>();
        // A whole value written with a fraction part ("3.0") reads as the integer it names.
        if (std::trunc(number) == number && number >= static_cast<double>(min) &&
            number < -static_cast<double>(min)) {
            const auto whole = static_cast<std::int64_t>(number);
            if (whole <= max) return whole;
        }
    } else {
        throwTypeMismatch(typeName, value);
    }
    throwNumberDoesNotFit(value, typeName);
}

std::uint64_t decodeUnsignedInteger(const Json& value, std::uint64_t max, std::string_view typeName) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= max) return number;
    } else if (value.is_number_integer()) {
        // A negative integer: nlohmann keeps non-negative integers as unsigned.
    } else if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::trunc(number) == number && number >= 0 && number < 18446744073709551616.0) {
            const auto whole = static_cast<std::uint64_t>(number);
            if (whole <= max) return whole;
        }
    } else {
        throwTypeMismatch(typeName, value);
    }
    throwNumberDoesNotFit(value, typeName);
}

double decodeDouble(const Json& value) {
    if (!value.is_number()) throwTypeMismatch("Double", value);
    return value.get<double>();
}

void encodeDouble(Json& out, double value) {
    if (!std::isfinite(value)) {
        throw EncodingError("Unable to encode " + std::string(std::isnan(value) ? "Double.nan" : "Double.infinity") +
                            " directly in JSON.");
    }
    constexpr double limit = 9223372036854775808.0;  // 2^63
    if (std::isfinite(value) && std::trunc(value) == value && value > -limit && value < limit) {
        out = static_cast<std::int64_t>(value);
    } else {
        out = value;
    }
}

void throwUnknownRawValue(std::string_view typeName, const std::string& text) {
    throw DecodingError(DecodingError::Case::dataCorrupted,
                        "Cannot initialize " + std::string(typeName) + " from invalid String value " + text);
}

UUID Coding<UUID>::decode(const Json& value) {
    const auto text = Coding<std::string>::decode(value);
    if (auto uuid = UUID::parse(text)) return *uuid;
    throw DecodingError(DecodingError::Case::dataCorrupted, "Attempted to decode UUID from invalid UUID string.");
}

}  // namespace lorvane::json
