// The operations on the user's list of preferences built on the preference index; every change
// of a preference is written back through `storing`, so the list stays one entry per recording.
#pragma once

#include <optional>
#include <vector>

#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/model/TrackPreference.h"
#include "LorvaneCore/model/TrackPreferenceIndex.h"

namespace lorvane::TrackPreferences {

// The index after the stored copies of `track` (same id) take the identity facts they lack
// from it: a normalised ISRC in place of none or an invalid one, a catalog identifier.
TrackPreferenceIndex index(const Track& track, const std::vector<TrackPreference>& preferences);

std::optional<TrackPreference> preference(const Track& track, const std::vector<TrackPreference>& preferences);

// The merged list with `preference` in place of the group that applies to `track`, or after
// the list when none does. The given preference is stored exactly as built.
std::vector<TrackPreference> storing(const TrackPreference& preference, const Track& track,
                                     const std::vector<TrackPreference>& preferences);

std::vector<TrackPreference> merged(const std::vector<TrackPreference>& preferences);

}  // namespace lorvane::TrackPreferences
