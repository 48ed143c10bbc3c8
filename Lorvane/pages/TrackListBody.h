// A song list as a page's long list: the list windowed, its height and offset given by the page.
#pragma once

#include "Lorvane/pages/ScrollBody.h"
#include "Lorvane/tracks/TrackListView.h"

namespace lorvane {

class TrackListBody final : public ScrollBody {
public:
    explicit TrackListBody(TrackListView& list) : list_(list) { list_.setWindowed(true); }

    QWidget& bodyWidget() override { return list_; }
    int contentHeight(int) override { return list_.contentHeight(); }
    void setScrollOffset(int offset) override { list_.setScrollOffset(offset); }

private:
    TrackListView& list_;
};

}  // namespace lorvane
