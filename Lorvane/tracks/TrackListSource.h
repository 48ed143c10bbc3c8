// The songs of one list as the song list reads them: the list's shape for the item model and
// each shown row's song (and entry, for lists of entries), re-read from the model every time.
#pragma once

#include <optional>

#include "Lorvane/views/RevisionListModel.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/navigation/TrackSelectionID.h"

namespace lorvane {

class TrackListSource {
public:
    virtual ~TrackListSource() = default;

    virtual RevisionListModel::Shape shape() = 0;
    // Valid until the model's next change; `row` is below the shape's count.
    virtual const Track& track(int row) = 0;
    // The queue or playlist entry the row stands for, when the list shows entries.
    virtual std::optional<UUID> occurrence(int row) = 0;

    TrackSelectionID selectionID(int row) {
        if (auto entry = occurrence(row)) return TrackSelectionID::occurrence(*entry);
        return TrackSelectionID::track(track(row).id);
    }
};

}  // namespace lorvane
