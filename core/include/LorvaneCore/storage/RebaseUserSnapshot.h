// A change made from one snapshot carried over onto the snapshot that replaced it meanwhile (a
// merge stored while the change was on its way to the store).
#pragma once

#include "LorvaneCore/model/UserSnapshot.h"

namespace lorvane {

// `change` was made from `base`, and `onto` has since replaced `base`. Item by item, as the
// journal will settle it (the change is captured after `onto` was stored, so its revision is the
// newer one): an item the change added, altered or deleted, or moved within playlists or pins,
// is the change's; every other item is `onto`'s. A list the change left alone is `onto`'s own.
// The library parts are the change's where it changed them, else `onto`'s.
UserSnapshot rebaseUserSnapshot(const UserSnapshot& onto, const UserSnapshot& base, const UserSnapshot& change);

}  // namespace lorvane
