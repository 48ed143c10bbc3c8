// One showing of a suggestion to the user: the candidate identity and when it was shown.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Json.h"

namespace lorvane {

struct DiscoveryExposure {
    std::string identity;
    Date date;

    bool operator==(const DiscoveryExposure&) const = default;
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::DiscoveryExposure> {
    std::size_t operator()(const lorvane::DiscoveryExposure& exposure) const noexcept;
};

template <>
struct lorvane::json::Coding<lorvane::DiscoveryExposure> {
    static DiscoveryExposure decode(const Json& value);
    static void encode(Json& out, const DiscoveryExposure& value);
};
