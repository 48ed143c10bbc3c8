// Turns what the player does into the application's own listening history: one session per
// played queue entry, pauses included, credited with the seconds actually heard.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneCore/artwork/ArtworkTrust.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "LorvaneCore/library/LibrarySongIndex.h"
#include "LorvaneCore/model/ListeningSession.h"
#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/model/UserSnapshot.h"
#include "Lorvane/playback/PlaybackUserData.h"

namespace lorvane {

class MusicPlaybackController;

class ListeningRecorder {
public:
    static constexpr double maximumCreditedGap = 5;
    static constexpr double checkpointInterval = 30;

    ListeningRecorder(PlaybackUserData& userData, const async::ContinuousClock& clock, const WallClock& wallClock);

    std::function<std::vector<Track>()> artworkSources = [] { return std::vector<Track>(); };
    std::function<bool(const Track&)> ignores = [](const Track&) { return false; };

    // One step on a player update; true when the session should be saved at once.
    bool sample(const MusicPlaybackController& player);
    void finish();
    void reset();

    // The snapshot with the artwork of its history repaired from trusted addresses of the same
    // songs found elsewhere in it or among the sources.
    static UserSnapshot collectArtworkSources(UserSnapshot snapshot, const std::vector<Track>& sources,
                                              const ArtworkTrust& trust = ArtworkTrust());
    // The same with the library read through an index built for the snapshot's library.
    static UserSnapshot collectArtworkSources(UserSnapshot snapshot, const LibrarySongIndex& library,
                                              const std::vector<Track>& sources, const ArtworkTrust& trust = ArtworkTrust());
    // The same repair of a snapshot as loaded, with no extra sources; nothing when no session
    // would change, so a store opened with nothing to repair is neither copied nor compared.
    static std::optional<UserSnapshot> repairedHistoryArtwork(const UserSnapshot& snapshot,
                                                              const ArtworkTrust& trust = ArtworkTrust());

    const std::optional<ListeningSession>& listening() const { return listening_; }
    // The library of the snapshot last committed into, by song id and catalog song id.
    const LibrarySongIndex& librarySongs() const { return librarySongs_; }

private:
    void commit();

    PlaybackUserData& userData_;
    const async::ContinuousClock& clock_;
    const WallClock& wallClock_;
    std::optional<ListeningSession> listening_;
    std::optional<async::Instant> lastSample_;
    std::optional<Date> lastHistoryDate_;
    std::optional<async::Instant> lastCheckpoint_;
    bool previouslyPlaying_ = false;
    std::optional<UUID> observedEntryID_;
    LibrarySongIndex librarySongs_;
};

}  // namespace lorvane
