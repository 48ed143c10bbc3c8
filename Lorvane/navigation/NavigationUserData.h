// What the page model reads of the user's data: the snapshot and a few settings.
#pragma once

#include "LorvaneCore/model/UserSnapshot.h"

namespace lorvane {

class NavigationUserData {
public:
    virtual ~NavigationUserData() = default;

    virtual const UserSnapshot& snapshot() const = 0;
    // The settings' library import switch.
    virtual bool importLibrary() const = 0;
    // False until the settings file has been read.
    virtual bool settingsLoaded() const = 0;
    virtual bool importWelcomeDismissed() const = 0;
    virtual bool listeningHistoryNoticeDismissed() const = 0;
};

}  // namespace lorvane
