// UpdateOffer: which published version, if any, the user is offered.
#pragma once

#include <optional>

#include "TamselCommerceUpdates/AppVersion.h"

namespace tamsel {

class UpdateOffer {
public:
    UpdateOffer() = delete;

    // The published version (its text unchanged) when it is newer than the running one and the
    // user has set aside neither it nor a newer one; nothing otherwise.
    static std::optional<AppVersion> offer(const AppVersion& current, const std::optional<AppVersion>& published,
                                           const std::optional<AppVersion>& setAside);
};

}  // namespace tamsel
