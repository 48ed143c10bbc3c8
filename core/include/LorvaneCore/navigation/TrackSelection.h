// The selected rows of a song list with the anchor a Shift-click extends from. Every change is
// made against the list's row identifiers in display order; rows that left the list drop out.
#pragma once

#include <optional>
#include <unordered_set>
#include <vector>

#include "LorvaneCore/navigation/TrackSelectionGesture.h"
#include "LorvaneCore/navigation/TrackSelectionID.h"

namespace lorvane {

struct TrackSelection {
    std::unordered_set<TrackSelectionID> selected;
    // Need not be selected: a Ctrl-click that deselects a row leaves it as anchor.
    std::optional<TrackSelectionID> anchor;

    // A click on `id`; nothing changes when `id` is not in `rows`.
    void apply(const TrackSelectionID& id, TrackSelectionGesture gesture, const std::vector<TrackSelectionID>& rows);

    // Puts `ids` in place (less the rows that left the list), anchored at the first in display order.
    void setSelected(const std::unordered_set<TrackSelectionID>& ids, const std::vector<TrackSelectionID>& rows);

    // For a drag starting on `id`: an unselected row becomes the selection alone. Answers the
    // selected rows in display order (a row listed twice is answered twice).
    std::vector<TrackSelectionID> ensureSelected(const TrackSelectionID& id, const std::vector<TrackSelectionID>& rows);

    bool operator==(const TrackSelection&) const = default;
};

}  // namespace lorvane
