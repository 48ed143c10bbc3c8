// What playback asks of the user's data: the snapshot it reads (playlists, preferences), its
// one write path, and the push to the cloud. The user-data model answers these; tests give
// their own.
#pragma once

#include <memory>

#include "LorvaneCore/model/UserSnapshot.h"

namespace lorvane {

class PlaybackUserData {
public:
    virtual ~PlaybackUserData() = default;

    virtual std::shared_ptr<const UserSnapshot> snapshot() const = 0;
    // Stores a changed copy of the snapshot; a failure is reported by the user-data model itself.
    virtual void saveSnapshot(UserSnapshot snapshot, bool syncToCloud) = 0;
    // Schedules a cloud sync pass when a coordinator exists; nothing otherwise.
    virtual void scheduleCloudSync() = 0;
};

}  // namespace lorvane
