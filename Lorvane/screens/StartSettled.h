// Whether the start has read the stored data and asked for access: until then nothing is known
// to be missing, so no page says that the library is empty or that access is lacking.
#pragma once

#include "Lorvane/access/AccessState.h"
#include "Lorvane/storage/UserData.h"

namespace lorvane {

inline bool startSettled(const UserData& userData, const AccessState& access) {
    return userData.store() != nullptr && (access.isAuthorized() || access.musicAccess() != MusicAccessState::checking);
}

}  // namespace lorvane
