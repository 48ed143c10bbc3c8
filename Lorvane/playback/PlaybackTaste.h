// What playback asks of taste: the recording lookup that finds a song's preference.
#pragma once

#include "LorvaneCore/model/RecordingLookup.h"

namespace lorvane {

class PlaybackTaste {
public:
    virtual ~PlaybackTaste() = default;
    virtual RecordingLookup& recordings() = 0;
};

}  // namespace lorvane
