// The pure discovery engine: artist affinities learnt from the taste signals, and the scored,
// varied selection of albums and playlists to suggest. Stateless; callable from any thread.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/taste/DiscoveryInput.h"
#include "LorvaneCore/taste/DiscoveryPolicy.h"
#include "LorvaneCore/model/DiscoverySignal.h"
#include "LorvaneCore/taste/DiscoverySuggestion.h"

namespace lorvane::DiscoveryEngine {

// Signals count for 180 days.
inline constexpr double affinityWindow = 15'552'000;
inline constexpr double affinityLimit = 8;

// How much the user leans towards (positive) or away from each artist at `now`, within -8 and
// 8. An artist none of whose signals counted is absent (read as 0).
std::unordered_map<std::string, double> artistAffinity(const std::vector<DiscoverySignal>& tasteSignals, Date now);

// At most min(policy.limit, 12) suggestions, best first; empty for a policy whose limits are
// below 1. The same arguments always give the same list.
std::vector<DiscoverySuggestion> suggest(const DiscoveryInput& input, Date now, const DiscoveryPolicy& policy);

}  // namespace lorvane::DiscoveryEngine
