// List comparisons that stop at the first difference.
#include "LorvaneCore/storage/SyncedChanges.h"

namespace lorvane {

bool hasSyncedChanges(const UserSnapshot& a, const UserSnapshot& b) {
    return a.preferences != b.preferences || a.playlists != b.playlists || a.pins != b.pins || a.history != b.history ||
           a.discoveryChoices != b.discoveryChoices;
}

}  // namespace lorvane
