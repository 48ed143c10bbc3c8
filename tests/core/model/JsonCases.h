// Helpers for the tables of JSON texts the model tests are made of: exact round trips and the
// kind and path of a failed decode.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "LorvaneCore/foundation/Json.h"

namespace lorvane::testing {

struct DecodeFailure {
    json::DecodingError::Case kind;
    std::string path;
};

// The failure of decoding `text` as T, or none when it decodes.
template <class T>
std::optional<DecodeFailure> decodeFailure(std::string_view text) {
    try {
        json::decodeText<T>(text);
    } catch (const json::DecodingError& error) {
        return DecodeFailure{error.errorCase(), error.codingPathText()};
    }
    return std::nullopt;
}

// Decodes `text` to `expected` and writes it back byte for byte.
template <class T>
void expectRoundTrip(std::string_view text, const T& expected) {
    SCOPED_TRACE(std::string(text));
    const T decoded = json::decodeText<T>(text);
    EXPECT_TRUE(decoded == expected);
    EXPECT_EQ(json::encodeText(decoded), text);
}

inline const char* kindName(json::DecodingError::Case kind) {
    switch (kind) {
    case json::DecodingError::Case::keyNotFound: return "keyNotFound";
    case json::DecodingError::Case::valueNotFound: return "valueNotFound";
    case json::DecodingError::Case::typeMismatch: return "typeMismatch";
    case json::DecodingError::Case::dataCorrupted: return "dataCorrupted";
    }
    return "?";
}

// Expects decoding `text` as T to fail with `kind` at `path`.
template <class T>
void expectDecodeFailure(std::string_view text, json::DecodingError::Case kind, std::string_view path) {
    const auto failure = decodeFailure<T>(text);
    if (!failure) {
        ADD_FAILURE() << "decoded: " << text;
        return;
    }
    EXPECT_STREQ(kindName(failure->kind), kindName(kind)) << text;
    EXPECT_EQ(failure->path, path) << text;
}

}  // namespace lorvane::testing
