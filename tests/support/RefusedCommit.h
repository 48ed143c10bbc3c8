// A snapshot the local store refuses to commit (a discovery choice naming an artist id that is not
// one), and the way to make the next save of a user data fail in its commit, after it was queued.
#pragma once

#include "LorvaneCore/model/UserSnapshot.h"
#include "Lorvane/storage/UserData.h"

namespace lorvane::test {

inline UserSnapshot refusedByTheStore(UserSnapshot snapshot) {
    snapshot.discoveryChoices = {DiscoveryChoice::artist({"not-digits", ResourceKind::artist, ResourceOrigin::catalog}, true)};
    return snapshot;
}

// Publishes, without saving, what the store refuses: the next save, made from the published
// snapshot, is queued and then fails, and the user data puts back what the store holds.
inline void refuseTheNextCommit(UserData& data) { data.assignSnapshot(refusedByTheStore(data.snapshot())); }

}  // namespace lorvane::test
