// Playback's user data over the user-data model.
#include "Lorvane/playback/UserDataPlaybackUserData.h"

#include <QObject>

namespace lorvane {

UserDataPlaybackUserData::UserDataPlaybackUserData(UserData& userData)
    : userData_(userData),
      changed_(QObject::connect(&userData, &UserData::snapshotChanged, [this] { shared_.reset(); })) {}

UserDataPlaybackUserData::~UserDataPlaybackUserData() { QObject::disconnect(changed_); }

std::shared_ptr<const UserSnapshot> UserDataPlaybackUserData::snapshot() const {
    if (!shared_) shared_ = std::make_shared<const UserSnapshot>(userData_.snapshot());
    return shared_;
}

void UserDataPlaybackUserData::saveSnapshot(UserSnapshot snapshot, bool syncToCloud) {
    // A refused save is told through the user-data model's own failure report.
    userData_.saveSnapshot(std::move(snapshot), syncToCloud);
}

void UserDataPlaybackUserData::scheduleCloudSync() {
    if (UserCloudCoordinator* cloud = userData_.cloud()) cloud->schedule();
}

}  // namespace lorvane
