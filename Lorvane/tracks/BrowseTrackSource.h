// The open page's songs as a song list reads them: the derived songs, or on a catalog playlist
// page its occurrences, up to the shown limit. A new derivation (filter, sort, page, the user's
// data) shows as a new derivation number; a grown limit only as more rows.
#pragma once

#include "Lorvane/navigation/BrowseList.h"
#include "Lorvane/navigation/OpenPage.h"
#include "Lorvane/tracks/TrackListSource.h"

namespace lorvane {

class BrowseTrackSource final : public TrackListSource {
public:
    BrowseTrackSource(BrowseList& list, OpenPage& page) : list_(list), page_(page) {}

    RevisionListModel::Shape shape() override;
    const Track& track(int row) override;
    std::optional<UUID> occurrence(int row) override;

private:
    BrowseList& list_;
    OpenPage& page_;
};

}  // namespace lorvane
