// A move the user makes by hand in an ordered synchronised list: the snapshot it leads to and the
// item it moved, made together, so that no save of the reordered list goes without the name of what
// the user moved.
#pragma once

#include <optional>
#include <utility>

#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/UserSnapshot.h"
#include "LorvaneCore/storage/ListOrderKeys.h"

namespace lorvane {

// The only maker of the items a save names as moved. A list's order alone cannot say which item
// moved (a drag of one item a place down reads as its neighbour a place up), so the journal takes
// for moved only what a HandMove names. A save that reorders a list without one is not a move: its
// new order is recorded, if at all, with the values the journal already holds, which rank below
// every change made elsewhere (UserCloudJournal::capture), and is not carried over a merge.
class HandMove {
public:
    // The playlist `playlistID` of `from` moved directly before `beforeID`, or to the end without
    // it. Nothing when either is not in `from`, or `beforeID` is the playlist itself. A move that
    // leaves the order as it was names nothing.
    static std::optional<HandMove> ofPlaylist(UserSnapshot from, const UUID& playlistID, const std::optional<UUID>& beforeID);

    const UserSnapshot& snapshot() const { return snapshot_; }
    const MovedItems& moved() const { return moved_; }
    // Whether the move changed the order at all.
    bool movesAnything() const { return !moved_.empty(); }

    // The snapshot and the moved items, handed over together.
    std::pair<UserSnapshot, MovedItems> take() && { return {std::move(snapshot_), std::move(moved_)}; }

private:
    HandMove(UserSnapshot snapshot, MovedItems moved) : snapshot_(std::move(snapshot)), moved_(std::move(moved)) {}

    UserSnapshot snapshot_;
    MovedItems moved_;
};

}  // namespace lorvane
