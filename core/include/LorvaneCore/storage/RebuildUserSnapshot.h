// The user snapshot after a merge: synchronised items from the merged replica, local items the
// replica has no record of kept, the library parts untouched, each list in its fixed order.
#pragma once

#include "LorvaneCore/model/UserSnapshot.h"
#include "LorvaneCore/storage/UserCloudReplica.h"

namespace lorvane {

UserSnapshot rebuildUserSnapshot(const UserSnapshot& local, const UserCloudReplica& replica);

}  // namespace lorvane
