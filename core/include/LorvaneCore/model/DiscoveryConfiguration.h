// The user's discovery choices folded into the settings the discovery recompute reads.
#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/model/DiscoveryChoice.h"
#include "LorvaneCore/model/DiscoverySignal.h"

namespace lorvane {

struct DiscoveryConfiguration {
    // The fold of an empty list: learning on, never reset, no artist choices, no directions.
    DiscoveryConfiguration() = default;
    // Takes the choices in list order; a later choice overrides an earlier one of its identity.
    explicit DiscoveryConfiguration(const std::vector<DiscoveryChoice>& choices);

    bool learns = true;
    // The last reset of learning.
    std::optional<Date> since;
    // The last on/off choice per artist.
    std::unordered_map<ResourceID, bool> artists;
    // One "more" or "less" signal per direction choice, in list order.
    std::vector<DiscoverySignal> directions;

    bool operator==(const DiscoveryConfiguration&) const = default;
};

}  // namespace lorvane
