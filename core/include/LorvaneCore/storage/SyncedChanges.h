// Whether a change of the user snapshot concerns the data that travels through iCloud.
#pragma once

#include "LorvaneCore/model/UserSnapshot.h"

namespace lorvane {

// True when preferences, playlists, pins, history or discovery choices differ in length or in any
// element at the same index; the library parts are not compared. Reordering counts as a change.
bool hasSyncedChanges(const UserSnapshot& a, const UserSnapshot& b);

}  // namespace lorvane
