// Bringing the identity metadata of every track of a user snapshot into agreement (each id
// gets the first valid ISRC and catalog song identifier known for it anywhere in the snapshot)
// and merging its preferences; the library import applies it when an import completes.
#pragma once

#include "LorvaneCore/model/UserSnapshot.h"

namespace lorvane::TrackIdentityReconcile {

// Only the `isrc` and `catalogID` of tracks change, and `preferences` is merged to one per
// recording; every other part, the order of every list included, stays.
UserSnapshot reconcile(const UserSnapshot& snapshot);

}  // namespace lorvane::TrackIdentityReconcile
