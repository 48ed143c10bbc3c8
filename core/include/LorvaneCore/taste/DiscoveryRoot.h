// A seed artist of discovery: pinned by the user or one of the user's Apple Music favourites,
// switched on or off by the user.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/RawValue.h"
#include "LorvaneCore/taste/DiscoveryArtist.h"

namespace lorvane {

struct DiscoveryRoot {
    // Why the artist is a seed; a pinned artist is never also an imported favourite.
    enum class Origin { pinned, importedFavorite };

    DiscoveryArtist artist;
    Origin origin = Origin::pinned;
    // A disabled root yields no suggestions.
    bool enabled = true;

    bool operator==(const DiscoveryRoot&) const = default;
};

template <>
struct RawValues<DiscoveryRoot::Origin> {
    static constexpr std::string_view typeName = "Origin";
    static constexpr std::array cases{
        std::pair{DiscoveryRoot::Origin::pinned, std::string_view("pinned")},
        std::pair{DiscoveryRoot::Origin::importedFavorite, std::string_view("importedFavorite")},
    };
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::DiscoveryRoot> {
    std::size_t operator()(const lorvane::DiscoveryRoot& root) const noexcept;
};

template <>
struct lorvane::json::Coding<lorvane::DiscoveryRoot> {
    static DiscoveryRoot decode(const Json& value);
    static void encode(Json& out, const DiscoveryRoot& value);
};
