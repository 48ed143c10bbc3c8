// The window background themes the user can choose from, in the order the appearance choice lists them.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "LorvaneCore/foundation/RawValue.h"

namespace lorvane {

enum class AppBackground { none, aurora, ocean, jade };

template <>
struct RawValues<AppBackground> {
    static constexpr std::string_view typeName = "AppBackground";
    static constexpr std::array cases{
        std::pair{AppBackground::none, std::string_view("none")},
        std::pair{AppBackground::aurora, std::string_view("aurora")},
        std::pair{AppBackground::ocean, std::string_view("ocean")},
        std::pair{AppBackground::jade, std::string_view("jade")},
    };
};

}  // namespace lorvane
