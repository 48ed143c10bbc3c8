// Whether the user lets Lorvane use their Apple Music account.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "LorvaneCore/foundation/RawValue.h"

namespace lorvane::platform {

// Pairs the authorization states with their text names through RawValues; notDetermined comes
// first, so a value-initialized status is notDetermined.
enum class MusicAuthorizationStatus { notDetermined, denied, restricted, authorized };

}  // namespace lorvane::platform

template <>
struct lorvane::RawValues<lorvane::platform::MusicAuthorizationStatus> {
    using S = lorvane::platform::MusicAuthorizationStatus;
    static constexpr std::string_view typeName = "MusicAuthorizationStatus";
    // A new enumerator needs its own row here, since the compiler does not check the table against
    // the enum.
    static constexpr std::array cases{
        std::pair{S::notDetermined, std::string_view("notDetermined")},
        std::pair{S::denied, std::string_view("denied")},
        std::pair{S::restricted, std::string_view("restricted")},
        std::pair{S::authorized, std::string_view("authorized")},
    };
};
