// JSON coding of URLs: a string holding the absolute URL; a string that is no URL fails.
#pragma once

#include <optional>

#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/URL.h"

template <>
struct lorvane::json::Coding<lorvane::URL> {
    static URL decode(const Json& value);
    static std::optional<URL> read(JsonCursor& cursor);
    static void encode(Writer& out, const URL& value);
};
