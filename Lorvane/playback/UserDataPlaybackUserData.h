// UserDataPlaybackUserData: playback's view of the user-data model: its shared snapshot, the one
// write path, and the cloud sync.
#pragma once

#include <memory>

#include "Lorvane/playback/PlaybackUserData.h"
#include "Lorvane/storage/UserData.h"

namespace lorvane {

class UserDataPlaybackUserData final : public PlaybackUserData {
public:
    // userData outlives the adapter.
    explicit UserDataPlaybackUserData(UserData& userData);
    ~UserDataPlaybackUserData() override;
    UserDataPlaybackUserData(const UserDataPlaybackUserData&) = delete;
    UserDataPlaybackUserData& operator=(const UserDataPlaybackUserData&) = delete;

    // The same pointer until the snapshot changes, so the recording lookup keyed on it rebuilds
    // only after a change.
    std::shared_ptr<const UserSnapshot> snapshot() const override;
    void saveSnapshot(UserSnapshot snapshot, bool syncToCloud) override;
    void scheduleCloudSync() override;

private:
    UserData& userData_;
};

}  // namespace lorvane
