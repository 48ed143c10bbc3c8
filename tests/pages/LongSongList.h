// A list of 300,000 songs as a page's body, for the page tests that scroll around one. The list
// is handed to the page that takes the body, as a page's own list is.
#pragma once

#include <vector>

#include "Lorvane/pages/TrackListBody.h"
#include "Lorvane/tracks/TrackListView.h"
#include "Lorvane/tracks/VectorTrackSource.h"
#include "tracks/TrackDoubles.h"

namespace lorvane::test {

struct LongSongList {
    std::vector<Track> tracks = songs(300000);
    VectorTrackSource source{tracks};
    RecordedRowModels models;
    TrackListView* list = [this] {
        auto* view = new TrackListView(TrackListView::Parts{.source = source, .models = models}, {});
        view->refresh();
        return view;
    }();
    TrackListBody body{*list};
};

}  // namespace lorvane::test
