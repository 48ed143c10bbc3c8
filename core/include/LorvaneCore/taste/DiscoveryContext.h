// Whose discovery data a cache holds: the Apple Music account (as a digest), the storefront and
// the language. Data cached under one context is used only while the current one is equal.
#pragma once

#include <string>

#include "LorvaneCore/foundation/Json.h"

namespace lorvane {

struct DiscoveryContext {
    // 64 lower-case hexadecimal characters: the SHA-256 digest of the music user token.
    std::string account;
    std::string storefront;
    std::string language;

    bool operator==(const DiscoveryContext&) const = default;
};

}  // namespace lorvane

template <>
struct lorvane::json::Coding<lorvane::DiscoveryContext> {
    static DiscoveryContext decode(const Json& value);
    static void encode(Json& out, const DiscoveryContext& value);
};
