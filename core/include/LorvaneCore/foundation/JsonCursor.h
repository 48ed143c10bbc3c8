// A forward reader of JSON text for decoders that build a value straight from the text, with no
// tree between: it takes on the plain forms our own writer produces and declines everything else.
//
// Every step returns false when the text is not in a form the cursor takes on: a syntax error, a
// "\u" escape, a number that does not fit the platform's types. The caller then gives up and
// decodes the text through the tree, which reports the error (or reads the rare form) as it
// always did; a declined text costs a second parse, never a different answer.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LorvaneCore/foundation/Json.h"

namespace lorvane::json {

class JsonCursor {
public:
    explicit JsonCursor(std::string_view text) : text_(text) {}

    // Opens the object or array that comes next.
    bool beginObject() { return open('{'); }
    bool beginArray() { return open('['); }

    // Moves to the next member of the open object: its key, or `ended` when the object closes.
    // A key written with escapes is declined.
    bool nextKey(std::string_view& key, bool& ended);
    // Moves to the next element of the open array, or `ended` when the array closes.
    bool nextElement(bool& ended);

    // Reads "null" when it comes next; false leaves the cursor where it was.
    bool takeNull();
    // The value's first character, after white space (0 at the end of the text).
    char peek();

    bool string(std::string& out);
    // A number as the tree parser would hold it: unsigned, signed or floating.
    bool number(Json& out);

    // Only white space remains.
    bool atEnd();

private:
    bool open(char bracket);
    void skipSpace();
    // After a member or element: a comma (another follows) or the closing bracket.
    bool separator(char closing, bool& ended);

    std::string_view text_;
    std::size_t at_ = 0;
    // One bit per open container, innermost lowest: set until its first member or element.
    std::uint64_t awaitingFirst_ = 0;
    int depth_ = 0;
};

// The value at the cursor, decoded as Coding<T>::decode would decode its tree; none when the
// cursor declines it. A type reads this way when its coding has
// `static std::optional<T> read(JsonCursor&)`, or is one of the basic types below.
template <class T>
std::optional<T> read(JsonCursor& cursor);

template <class T>
concept ReadFromCursor = requires(JsonCursor& cursor) {
    { Coding<T>::read(cursor) } -> std::same_as<std::optional<T>>;
};

// An optional member's value: null leaves `out` absent, as json::optional does.
template <class T>
bool readOptional(JsonCursor& cursor, std::optional<T>& out) {
    if (cursor.takeNull()) return true;
    auto value = read<T>(cursor);
    if (!value) return false;
    out = std::move(*value);
    return true;
}

// A required member's value: null is declined (the tree reports it).
template <class T>
bool readRequired(JsonCursor& cursor, std::optional<T>& out) {
    if (cursor.peek() == 'n') return false;
    return readOptional(cursor, out);
}

// Reads the members of the object at the cursor: `readMember(index)` reads the value of the key
// `keys[index]`. A key outside `keys` or met twice is declined (the tree decides which of two
// values counts); `seen` gets one bit per key read.
template <std::size_t N, class ReadMember>
bool readMembers(JsonCursor& cursor, const std::array<std::string_view, N>& keys, std::uint32_t& seen,
                 ReadMember readMember) {
    static_assert(N <= 32);
    if (!cursor.beginObject()) return false;
    seen = 0;
    std::string_view key;
    bool ended = false;
    // The writers put the keys in the order of `keys`, so the search starts after the last one
    // found: the key is mostly the first one looked at.
    std::size_t next = 0;
    while (cursor.nextKey(key, ended)) {
        if (ended) return true;
        std::size_t index = next;
        std::size_t looked = 0;
        while (looked < N && keys[index] != key) {
            index = index + 1 == N ? 0 : index + 1;
            ++looked;
        }
        if (looked == N || (seen & (1u << index)) != 0) return false;
        seen |= 1u << index;
        next = index + 1 == N ? 0 : index + 1;
        if (!readMember(index)) return false;
    }
    return false;
}

// Whether every key of the first `count` was read.
constexpr bool readAll(std::uint32_t seen, std::size_t count) {
    const std::uint32_t wanted = (std::uint32_t{1} << count) - 1;
    return (seen & wanted) == wanted;
}

template <class T>
std::optional<T> read(JsonCursor& cursor) {
    if constexpr (ReadFromCursor<T>) {
        return Coding<T>::read(cursor);
    } else if constexpr (std::is_same_v<T, std::string>) {
        std::string text;
        if (!cursor.string(text)) return std::nullopt;
        return text;
    } else if constexpr (std::is_same_v<T, double>) {
        Json number;
        if (!cursor.number(number)) return std::nullopt;
        return decodeDouble(number);
    } else if constexpr (std::is_same_v<T, Date>) {
        Json number;
        if (!cursor.number(number)) return std::nullopt;
        return Date(decodeDouble(number));
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        // The tree decoder's rules for whole numbers, including "3.0"; a number that does not
        // fit throws, and the caller's text decode reads it through the tree.
        Json number;
        if (!cursor.number(number)) return std::nullopt;
        return Coding<T>::decode(number);
    } else if constexpr (RawValueEnum<T>) {
        std::string text;
        if (!cursor.string(text)) return std::nullopt;
        return fromRawValue<T>(text);
    } else if constexpr (requires { typename T::value_type; } && std::is_same_v<T, std::vector<typename T::value_type>>) {
        using Element = typename T::value_type;
        if (!cursor.beginArray()) return std::nullopt;
        T elements;
        bool ended = false;
        while (cursor.nextElement(ended)) {
            if (ended) return elements;
            auto element = read<Element>(cursor);
            if (!element) return std::nullopt;
            elements.push_back(std::move(*element));
        }
        return std::nullopt;
    } else {
        static_assert(sizeof(T) == 0, "no direct reading for this type");
    }
}

// Decodes a whole text directly when the cursor takes it on, else through the tree: the same
// value or the same DecodingError either way.
template <class T>
T decodeTextDirectly(std::string_view text) {
    try {
        JsonCursor cursor(text);
        if (auto value = read<T>(cursor); value && cursor.atEnd()) return std::move(*value);
    } catch (const DecodingError&) {
        // A value the direct read cannot hold; the tree reports it in its own order.
    }
    return Coding<T>::decode(parse(text));
}

}  // namespace lorvane::json
