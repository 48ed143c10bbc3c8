// Playback's user data over the user-data model.
#include "Lorvane/playback/UserDataPlaybackUserData.h"

namespace lorvane {

UserDataPlaybackUserData::UserDataPlaybackUserData(UserData& userData) : userData_(userData) {}

UserDataPlaybackUserData::~UserDataPlaybackUserData() = default;

std::shared_ptr<const UserSnapshot> UserDataPlaybackUserData::snapshot() const { return userData_.sharedSnapshot(); }

void UserDataPlaybackUserData::saveSnapshot(UserSnapshot snapshot, bool syncToCloud) {
    // A refused save is told through the user-data model's own failure report.
    userData_.saveSnapshot(std::move(snapshot), syncToCloud);
}

void UserDataPlaybackUserData::scheduleCloudSync() {
    if (UserCloudCoordinator* cloud = userData_.cloud()) cloud->schedule();
}

}  // namespace lorvane
