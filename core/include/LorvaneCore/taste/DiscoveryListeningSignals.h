// The evidence of the user's taste in the user's own data: one signal per liked song and
// credited catalog artist, and one per listening session and credited catalog artist.
#pragma once

#include <string>
#include <vector>

#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/model/UserSnapshot.h"
#include "LorvaneCore/model/DiscoverySignal.h"

namespace lorvane::DiscoveryListeningSignals {

// All like signals (in the merged preferences' order), then all listen signals (history order,
// newest first). Sessions of disliked songs yield nothing; nothing is merged.
std::vector<DiscoverySignal> listeningSignals(const UserSnapshot& snapshot);

// The track's credited catalog artist ids, without repeats, in ascending text order.
std::vector<std::string> artistIDs(const Track& track);

}  // namespace lorvane::DiscoveryListeningSignals
