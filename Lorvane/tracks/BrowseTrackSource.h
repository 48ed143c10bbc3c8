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

    // Shows `songs` (which outlive the showing) in place of the derived songs, up to the limit,
    // as a derivation of their own; null shows the derived songs again.
    void showPreview(const std::vector<Track>* songs) { preview_ = songs; }

private:
    BrowseList& list_;
    OpenPage& page_;
    const std::vector<Track>* preview_ = nullptr;
};

}  // namespace lorvane
