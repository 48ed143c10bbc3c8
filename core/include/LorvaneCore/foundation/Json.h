// JSON coding of stored and exchanged values over nlohmann::ordered_json (key order matters).
//
// One way to code a value: a specialization `template <> struct lorvane::json::Coding<T>` with
// `static T decode(const Json&)`, reading with json::required / json::optional, and, for values
// that are written, one encode: `static void encode(Writer&, const T&)`, streaming the value's
// members with json::put / json::putIfPresent in field order (the basic types, the user's stored
// data and its journal), or `static void encode(Json&, const T&)`, filling a tree the same way.
// A value written by a Writer becomes text without any tree, or a tree through TreeWriter.
// Reading is strict the way the stored forms need: a missing or null optional key gives the
// default, a missing required key or a value of the wrong JSON type fails the whole value with a
// DecodingError that names its coding path.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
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
    // The family ClassifiedError reads an error of this type by.
    static constexpr const char* errorDomain = "NSCocoaErrorDomain";
    std::string domain() const override { return errorDomain; }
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

// Receives one JSON value as a stream of parts, in order: an object's members as key then value.
// Numbers are written in the forms the stored files hold (see Coding<double>).
class Writer {
public:
    virtual ~Writer() = default;
    virtual void beginObject() = 0;
    virtual void endObject() = 0;
    virtual void beginArray() = 0;
    virtual void endArray() = 0;
    // Names the next member of the open object.
    virtual void key(std::string_view key) = 0;
    virtual void string(std::string_view value) = 0;
    virtual void boolean(bool value) = 0;
    virtual void integer(std::int64_t value) = 0;
    virtual void unsignedInteger(std::uint64_t value) = 0;
    // Finite, with a fractional part or beyond the integers' range: Coding<double> decides.
    virtual void floating(double value) = 0;
    virtual void null() = 0;
    // A value already built as a tree.
    virtual void tree(Json value) = 0;
    // A value already written as compact JSON text by a TextWriter.
    virtual void text(std::string_view jsonText) = 0;
};

// Appends compact JSON text to a string, exactly as dump writes the same value's tree.
class TextWriter final : public Writer {
public:
    explicit TextWriter(std::string& out);
    ~TextWriter() override;

    void beginObject() override;
    void endObject() override;
    void beginArray() override;
    void endArray() override;
    void key(std::string_view key) override;
    void string(std::string_view value) override;
    void boolean(bool value) override;
    void integer(std::int64_t value) override;
    void unsignedInteger(std::uint64_t value) override;
    void floating(double value) override;
    void null() override;
    void tree(Json value) override;
    void text(std::string_view jsonText) override;

private:
    class Escaper;

    // A separating comma unless this is the first value of its container or follows a key.
    void beforeValue();
    void quoted(std::string_view value);

    std::string& out_;
    // One entry per open container: whether it holds a value yet.
    std::vector<bool> open_;
    bool afterKey_ = false;
    // Made on the first text that needs escaping; most never do.
    std::unique_ptr<Escaper> escaper_;
};

// Builds the tree of the written value, for trees that hold values written by a Writer.
class TreeWriter final : public Writer {
public:
    void beginObject() override;
    void endObject() override;
    void beginArray() override;
    void endArray() override;
    void key(std::string_view key) override;
    void string(std::string_view value) override;
    void boolean(bool value) override;
    void integer(std::int64_t value) override;
    void unsignedInteger(std::uint64_t value) override;
    void floating(double value) override;
    void null() override;
    void tree(Json value) override;
    void text(std::string_view jsonText) override;

    Json take() { return std::move(root_); }

private:
    // Places a finished value in the open container, or as the root; returns where it lies.
    Json& place(Json value);

    Json root_;
    // The open containers, outermost first; each lies inside the one before, which does not
    // change while it is open.
    std::vector<Json*> open_;
    std::string key_;
};

// The JSON type name used in mismatch messages ("a string", "a number", ...).
std::string_view describeType(const Json& value);

[[noreturn]] void throwTypeMismatch(std::string_view expected, const Json& found);

// The members of an object being decoded (JsonStream.h).
class Members;

// A forward reader of JSON text for direct decoding (JsonCursor.h).
class JsonCursor;

// Specialized for every coded type (the basic types below, each value type beside its type).
template <class T, class = void>
struct Coding;

template <class T>
T decode(const Json& value) {
    return Coding<T>::decode(value);
}

// Whether T's coding writes through a Writer rather than filling a tree.
template <class T>
concept WrittenByWriter = requires(Writer& writer, const T& value) { Coding<T>::encode(writer, value); };

// Writes `value` whichever way its coding encodes.
template <class T>
void write(Writer& writer, const T& value) {
    if constexpr (WrittenByWriter<T>) {
        Coding<T>::encode(writer, value);
    } else {
        Json tree;
        Coding<T>::encode(tree, value);
        writer.tree(std::move(tree));
    }
}

template <class T>
Json encode(const T& value) {
    if constexpr (WrittenByWriter<T>) {
        TreeWriter writer;
        Coding<T>::encode(writer, value);
        return writer.take();
    } else {
        Json out;
        Coding<T>::encode(out, value);
        return out;
    }
}

// Reads a whole value from JSON text. A large value's coding may read the text itself
// (`static T decodeText(std::string_view)`, see JsonStream.h) so that no whole tree is built.
template <class T>
T decodeText(std::string_view text) {
    if constexpr (requires { Coding<T>::decodeText(text); }) {
        return Coding<T>::decodeText(text);
    } else {
        return decode<T>(parse(text));
    }
}

template <class T>
std::string encodeText(const T& value) {
    if constexpr (WrittenByWriter<T>) {
        std::string text;
        TextWriter writer(text);
        Coding<T>::encode(writer, value);
        return text;
    } else {
        return dump(encode(value));
    }
}

// Fails unless `value` is a JSON object; every keyed read checks this first.
void expectObject(const Json& value);

// The value under `key`, or null when the key is absent; fails unless `object` is an object.
const Json* find(const Json& object, std::string_view key);

// Runs `decodeValue` for the value under `key`, naming the key in the path of any failure.
template <class Decode>
auto decodeMemberWith(std::string_view key, Decode decodeValue) -> decltype(decodeValue()) {
    try {
        return decodeValue();
    } catch (DecodingError& error) {
        error.prependPath(std::string(key));
        throw;
    }
}

// Decodes the value found under `key`, naming the key in the path of any failure.
template <class T>
T decodeMember(const Json& value, std::string_view key) {
    return decodeMemberWith(key, [&] { return decode<T>(value); });
}

// The value under `key`; a missing key fails as keyNotFound, a null one as valueNotFound.
const Json& requiredValue(const Json& object, std::string_view key);

template <class T>
T required(const Json& object, std::string_view key) {
    return decodeMember<T>(requiredValue(object, key), key);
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

template <class T>
void put(Writer& writer, std::string_view key, const T& value) {
    writer.key(key);
    write(writer, value);
}

// An absent optional is left out, never written as null.
template <class T>
void putIfPresent(Json& object, std::string_view key, const std::optional<T>& value) {
    if (value) put(object, key, *value);
}

template <class T>
void putIfPresent(Writer& writer, std::string_view key, const std::optional<T>& value) {
    if (value) put(writer, key, *value);
}

// An object open from construction to destruction.
class ObjectScope {
public:
    explicit ObjectScope(Writer& writer) : writer_(writer) { writer_.beginObject(); }
    ObjectScope(const ObjectScope&) = delete;
    ObjectScope& operator=(const ObjectScope&) = delete;
    ~ObjectScope() { writer_.endObject(); }

private:
    Writer& writer_;
};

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

// Writes {key: {"_0": payload}}, the form of a case with one unlabelled payload.
template <class T>
void writeCase(Writer& writer, std::string_view key, const T& payload) {
    ObjectScope object(writer);
    writer.key(key);
    ObjectScope fields(writer);
    put(writer, "_0", payload);
}

// ---- Codings of the basic types.

template <>
struct Coding<bool> {
    static bool decode(const Json& value);
    static void encode(Writer& out, bool value) { out.boolean(value); }
};

template <>
struct Coding<std::string> {
    static std::string decode(const Json& value);
    static void encode(Writer& out, const std::string& value) { out.string(value); }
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
    static void encode(Writer& out, T value) {
        if constexpr (std::is_signed_v<T>) {
            out.integer(value);
        } else {
            out.unsignedInteger(value);
        }
    }
};

// Doubles with no fractional part are written as integers (240, not 240.0), the rest in the
// shortest form that reads back to the same double; NaN and infinities fail with EncodingError.
double decodeDouble(const Json& value);
void encodeDouble(Writer& out, double value);

template <>
struct Coding<double> {
    static double decode(const Json& value) { return decodeDouble(value); }
    static void encode(Writer& out, double value) { encodeDouble(out, value); }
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
    static void encode(Writer& out, const std::vector<T>& values) {
        out.beginArray();
        for (const auto& value : values) json::write(out, value);
        out.endArray();
    }
};

template <class T>
struct Coding<std::optional<T>> {
    static std::optional<T> decode(const Json& value) {
        if (value.is_null()) return std::nullopt;
        return json::decode<T>(value);
    }
    static void encode(Writer& out, const std::optional<T>& value) {
        if (value) {
            json::write(out, *value);
        } else {
            out.null();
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
    static void encode(Writer& out, E value) { out.string(rawValue(value)); }
};

template <>
struct Coding<Date> {
    static Date decode(const Json& value) { return Date(decodeDouble(value)); }
    static void encode(Writer& out, Date value) { encodeDouble(out, value.timeIntervalSinceReferenceDate()); }
};

template <>
struct Coding<UUID> {
    static UUID decode(const Json& value);
    static std::optional<UUID> read(JsonCursor& cursor);
    static void encode(Writer& out, const UUID& value) { out.string(value.uuidString()); }
};

}  // namespace lorvane::json
