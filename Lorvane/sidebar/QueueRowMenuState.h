// The queue's own items in a queue row's menu: which moves are offered for the row as drawn, and
// where a move goes, worked out from the queue as it stands when the item is chosen.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/QueueState.h"

namespace lorvane {

struct QueueRowMenuState {
    bool canMoveUp = false;
    bool canMoveDown = false;

    // For the row at `position` among `upcomingCount` upcoming entries.
    static QueueRowMenuState of(std::size_t position, std::size_t upcomingCount);

    struct Move {
        UUID entryID;
        std::optional<UUID> before;  // none: to the end of the queue
        bool operator==(const Move&) const = default;
    };
    // The move of `entryID` one step up or down among the upcoming entries of `queue` now. The
    // entry's own place is looked up again, so a queue that changed since the menu was drawn moves
    // it past its present neighbour; none when it is no longer upcoming or already at that end.
    static std::optional<Move> move(const QueueState& queue, const UUID& entryID, bool up);

    bool operator==(const QueueRowMenuState&) const = default;
};

}  // namespace lorvane
