// What keeps the cloud side of the synced preferences from working now.
#pragma once

namespace tamsel {

enum class PreferenceCloudIssue { quotaExceeded, accountChanged, accountUnavailable };

}  // namespace tamsel
