// PlaybackPage: what playback reads of the page on screen: its songs, whose artwork the
// listening history may borrow.
#pragma once

#include <vector>

#include "LorvaneCore/model/Track.h"

namespace lorvane {

class PlaybackPage {
public:
    virtual ~PlaybackPage() = default;
    virtual const std::vector<Track>& tracks() const = 0;
};

}  // namespace lorvane
