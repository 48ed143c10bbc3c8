// UserDataNavigationUserData: what the page model reads of the user-data model: the snapshot,
// the library import switch and the two notices of the settings envelope.
#pragma once

#include "Lorvane/navigation/NavigationUserData.h"
#include "Lorvane/storage/UserData.h"

namespace lorvane {

class UserDataNavigationUserData final : public NavigationUserData {
public:
    // userData outlives the adapter.
    explicit UserDataNavigationUserData(UserData& userData) : userData_(userData) {}

    const UserSnapshot& snapshot() const override { return userData_.snapshot(); }
    bool importLibrary() const override { return userData_.settings().importLibrary; }
    bool settingsLoaded() const override { return userData_.settingsLoaded(); }
    bool importWelcomeDismissed() const override { return userData_.settingsEnvelope().importWelcomeDismissed; }
    bool listeningHistoryNoticeDismissed() const override {
        return userData_.settingsEnvelope().listeningHistoryNoticeDismissed;
    }

private:
    UserData& userData_;
};

}  // namespace lorvane
