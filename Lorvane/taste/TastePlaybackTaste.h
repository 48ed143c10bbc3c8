// TastePlaybackTaste: playback's view of taste, the recording lookup that finds a song's
// preference. It lives with taste because playback is built before taste and cannot see it.
#pragma once

#include "Lorvane/playback/PlaybackTaste.h"
#include "Lorvane/taste/Taste.h"

namespace lorvane {

class TastePlaybackTaste final : public PlaybackTaste {
public:
    // taste outlives the adapter.
    explicit TastePlaybackTaste(Taste& taste) : taste_(taste) {}

    RecordingLookup& recordings() override { return taste_.recordings(); }

private:
    Taste& taste_;
};

}  // namespace lorvane
