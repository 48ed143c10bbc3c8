// Click, rubber-band and drag-start rules of a song list's selection.
#include "LorvaneCore/navigation/TrackSelection.h"

#include <algorithm>
#include <unordered_map>

namespace lorvane {

namespace {

// The first display position of every listed row.
using Positions = std::unordered_map<TrackSelectionID, std::size_t>;

Positions positionsOf(const std::vector<TrackSelectionID>& rows) {
    Positions positions;
    positions.reserve(rows.size());
    // `try_emplace` leaves an existing entry alone, so a repeated id keeps its first position.
    for (std::size_t i = 0; i < rows.size(); ++i) positions.try_emplace(rows[i], i);
    return positions;
}

void dropUnlisted(std::unordered_set<TrackSelectionID>& selected, const Positions& positions) {
    std::erase_if(selected, [&](const TrackSelectionID& id) { return !positions.contains(id); });
}

}  // namespace

// A click on an id that is not in `rows` changes nothing, not even the anchor. Otherwise ids no
// longer listed are dropped before the gesture is applied.
void TrackSelection::apply(const TrackSelectionID& id, TrackSelectionGesture gesture,
                           const std::vector<TrackSelectionID>& rows) {
    const Positions positions = positionsOf(rows);
    const auto clicked = positions.find(id);
    if (clicked == positions.end()) return;
    dropUnlisted(selected, positions);

    // Extending needs an anchor that is still listed; without one the gesture falls through and
    // acts as a plain click.
    if (gesture == TrackSelectionGesture::extend && anchor) {
        if (const auto from = positions.find(*anchor); from != positions.end()) {
            // The order of the two positions does not matter: anchor 5 and click 2 select rows 2
            // to 5. The end iterator needs the extra 1 because it is exclusive.
            const auto [first, last] = std::minmax(from->second, clicked->second);
            selected = std::unordered_set<TrackSelectionID>(rows.begin() + static_cast<std::ptrdiff_t>(first),
                                                            rows.begin() + static_cast<std::ptrdiff_t>(last) + 1);
            // Leaves the anchor in place, so a further extend starts again from the same row and
            // replaces this range.
            return;
        }
    }
    if (gesture == TrackSelectionGesture::toggle) {
        // `erase` returns 0 when the id was not selected, and only then is it added.
        if (!selected.erase(id)) selected.insert(id);
    } else {
        selected = {id};
    }
    // Set even when the toggle has just removed the row, so a later extend starts from the last
    // row clicked.
    anchor = id;
}

// Replaces the selection with the listed ids and anchors it at the topmost one in display order,
// or at none when nothing is left.
void TrackSelection::setSelected(const std::unordered_set<TrackSelectionID>& ids,
                                 const std::vector<TrackSelectionID>& rows) {
    selected = ids;
    dropUnlisted(selected, positionsOf(rows));
    const auto first = std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return selected.contains(row); });
    anchor = first == rows.end() ? std::nullopt : std::optional(*first);
}

std::vector<TrackSelectionID> TrackSelection::ensureSelected(const TrackSelectionID& id,
                                                             const std::vector<TrackSelectionID>& rows) {
    const bool listed = std::find(rows.begin(), rows.end(), id) != rows.end();
    // A row outside the selection becomes the whole selection; one already in it leaves the others
    // selected, so they are all returned together.
    if (listed && !selected.contains(id)) {
        selected = {id};
        anchor = id;
    }
    std::vector<TrackSelectionID> answer;
    // Walks `rows` and not the set, which gives display order and leaves out selected ids that are
    // not listed.
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(answer),
                 [&](const auto& row) { return selected.contains(row); });
    return answer;
}

}  // namespace lorvane
