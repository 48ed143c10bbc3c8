// Queue moves from the live upcoming entries.
#include "Lorvane/sidebar/QueueRowMenuState.h"

#include <algorithm>

namespace lorvane {

// Decides which one-step moves a queue row offers and where a chosen move lands. of() uses the
// drawn position, while move() searches the live queue and names the entry to insert before.
QueueRowMenuState QueueRowMenuState::of(std::size_t position, std::size_t upcomingCount) {
    return {.canMoveUp = position != 0, .canMoveDown = upcomingCount != position + 1};
}

std::optional<QueueRowMenuState::Move> QueueRowMenuState::move(const QueueState& queue, const UUID& entryID, bool up) {
    const std::vector<QueueEntry>& entries = queue.entries;
    std::size_t start = 0;
    if (queue.currentEntryID) {
        const auto current = std::find_if(entries.begin(), entries.end(),
                                          [&](const QueueEntry& entry) { return entry.id == *queue.currentEntryID; });
        // With no current entry, or one that isn't in the queue, start stays 0 and the whole queue
        // counts as upcoming.
        if (current != entries.end()) start = std::size_t(current - entries.begin()) + 1;
    }
    std::optional<std::size_t> found;
    for (std::size_t i = start; i < entries.size(); ++i) {
        if (entries[i].id == entryID) {
            found = i - start;
            break;
        }
    }
    if (!found) return std::nullopt;
    const std::size_t p = *found;
    const std::size_t count = entries.size() - start;
    if (up) {
        if (p == 0) return std::nullopt;
        return Move{entryID, entries[start + p - 1].id};
    }
    if (p + 1 >= count) return std::nullopt;
    // With A, B, C, D upcoming, moving B down inserts it before D; moving C down has no entry
    // after D to name, so it goes to the end.
    if (p + 2 >= count) return Move{entryID, std::nullopt};
    return Move{entryID, entries[start + p + 2].id};
}

}  // namespace lorvane
