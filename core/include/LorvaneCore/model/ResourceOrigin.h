// Which identifier space a resource identifier belongs to: the Apple Music catalog or the
// user's own library.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "LorvaneCore/foundation/RawValue.h"

namespace lorvane {

enum class ResourceOrigin { catalog, library };

template <>
struct RawValues<ResourceOrigin> {
    static constexpr std::string_view typeName = "ResourceOrigin";
    static constexpr std::array cases{
        std::pair{ResourceOrigin::catalog, std::string_view("catalog")},
        std::pair{ResourceOrigin::library, std::string_view("library")},
    };
};

}  // namespace lorvane
