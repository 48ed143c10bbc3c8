// What the user sees of the iCloud sync of their data.
#pragma once

namespace lorvane {

enum class UserCloudSyncState { notConfigured, waiting, synchronized, failed, accountChanged };

}  // namespace lorvane
