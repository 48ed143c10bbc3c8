// What a capture keeps for the next one: the identities of the two long lists (preferences and
// history) of the snapshot it last captured into, so that the next capture from that snapshot
// checks only their changed stretch for repeated identities.
#pragma once

#include "LorvaneCore/foundation/DistinctKeys.h"
#include "LorvaneCore/foundation/SharedChunkList.h"
#include "LorvaneCore/foundation/SharedList.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/ListeningSession.h"
#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/model/TrackPreference.h"
#include "LorvaneCore/model/UserSnapshot.h"

namespace lorvane {

struct UserCloudCaptureKeys {
    // What tells two preferences or two sessions apart: the track's identifier, the session's.
    static const ResourceID& preferenceKey(const TrackPreference& preference) { return preference.track.id; }
    static const UUID& sessionKey(const ListeningSession& session) { return session.id; }

    DistinctKeys<SharedChunkList<TrackPreference>, ResourceID> preferences;
    DistinctKeys<SharedList<ListeningSession>, UUID> history;

    // Reads the identities of both lists of `snapshot` ahead of a capture from it; a list with a
    // repeat is left unread, for the capture to refuse.
    void read(const UserSnapshot& snapshot) {
        preferences.read(snapshot.preferences, preferenceKey);
        history.read(snapshot.history, sessionKey);
    }
};

}  // namespace lorvane
