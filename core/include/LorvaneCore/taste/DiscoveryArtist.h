// An artist as the discovery engine sees it: its catalog id and the name shown for it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "LorvaneCore/foundation/Json.h"

namespace lorvane {

struct DiscoveryArtist {
    // The catalog artist id (digits).
    std::string id;
    // The artist resource's title.
    std::string name;

    bool operator==(const DiscoveryArtist&) const = default;
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::DiscoveryArtist> {
    std::size_t operator()(const lorvane::DiscoveryArtist& artist) const noexcept;
};

template <>
struct lorvane::json::Coding<lorvane::DiscoveryArtist> {
    static DiscoveryArtist decode(const Json& value);
    static void encode(Json& out, const DiscoveryArtist& value);
};
