// The models and services every page that lists songs is built over: the browse pane holds one
// and hands it on as it is to the local playlist page it opens.
#pragma once

#include "Lorvane/access/AccessState.h"
#include "Lorvane/navigation/Navigation.h"
#include "Lorvane/playback/MusicPlaybackController.h"
#include "Lorvane/state/AppState.h"
#include "Lorvane/storage/Collections.h"
#include "Lorvane/storage/UserData.h"
#include "Lorvane/tracks/ArtworkLoader.h"
#include "Lorvane/tracks/MarqueeSelectionTarget.h"
#include "Lorvane/tracks/MusicDropModels.h"
#include "Lorvane/tracks/TrackRowModels.h"
#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/Executor.h"

namespace lorvane {

struct SongPageParts {
    Navigation& navigation;
    UserData& userData;
    Collections& collections;
    const AccessState& access;
    MusicPlaybackController& player;
    TrackRowModels& songs;
    async::Executor& executor;
    async::ContinuousClock& clock;
    ArtworkLoader* artwork = nullptr;
    MarqueeSelectionTarget* marquee = nullptr;
    // Drops on a local playlist's rows and on its "Add to playlist"; none: its page takes no drops.
    MusicDropModels* drops = nullptr;
    // The error line the window shows as an alert (drop failures), and where the song picker
    // takes a failed add's message from.
    AppState* state = nullptr;
};

}  // namespace lorvane
