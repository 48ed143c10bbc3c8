// A change made from one snapshot carried over onto the snapshot that replaced it meanwhile (a
// merge stored while the change was on its way to the store).
#pragma once

#include "LorvaneCore/model/UserSnapshot.h"
#include "LorvaneCore/storage/ListOrderKeys.h"

namespace lorvane {

// `change` was made from `base`, and `onto` has since replaced `base`. Item by item, as the
// journal will settle it (the change is captured after `onto` was stored, so its revision is the
// newer one): an item the change added, altered or deleted, or moved among the other items of
// playlists or pins (only those `moved` names are taken for moved), is the change's; every other
// item is `onto`'s, in `onto`'s order. An item that only shifted because another came or went is
// not a change. An added or moved item stands before the item that follows it in the change, or at
// the end when none does; one the change only moved keeps `onto`'s value, and stays gone where
// `onto` deleted it, as the journal settles a drag against a deletion. A list the change left
// alone is `onto`'s own.
// The library parts are the change's where it changed them, else `onto`'s.
UserSnapshot rebaseUserSnapshot(const UserSnapshot& onto, const UserSnapshot& base, const UserSnapshot& change,
                               const MovedItems& moved = {});

}  // namespace lorvane
