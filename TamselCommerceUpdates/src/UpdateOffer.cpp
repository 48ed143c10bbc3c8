// The offer rule: newer than what runs, and not declined at this version or above.
#include "TamselCommerceUpdates/UpdateOffer.h"

namespace tamsel {

std::optional<AppVersion> UpdateOffer::offer(const AppVersion& current, const std::optional<AppVersion>& published,
                                             const std::optional<AppVersion>& setAside) {
    if (!published || !(current < *published)) {
        return std::nullopt;
    }
    if (setAside && !(*setAside < *published)) {
        return std::nullopt;
    }
    return published;
}

}  // namespace tamsel
