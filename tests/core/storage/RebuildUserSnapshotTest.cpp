// Rebuilding the snapshot from a merged replica: replica items win, deletions remove, local items
// without a record stay last, library parts untouched, and every list in its fixed order.
#include <gtest/gtest.h>

#include "CloudTestValues.h"
#include "LorvaneCore/storage/RebuildUserSnapshot.h"

namespace lorvane {
namespace rebuild_user_snapshot_test {
namespace {

using namespace test;

const UUID deviceA = device('A');

UserCloudRecord kept(const UserCloudValue& value, std::int64_t position = 0) {
    return record(value.identity(), 1, deviceA, position, value);
}

UserCloudRecord deleted(UserCloudIdentity identity) { return record(std::move(identity), 1, deviceA, 0, std::nullopt); }

TEST(RebuildUserSnapshot, ReplicaItemsReplaceAndDeletionsRemoveLocalOnes) {
    UserSnapshot local;
    local.pins = {pin(1), pin(2)};
    local.preferences = {preference(9), preference(1, TrackAffinity::disliked)};
    local.library = {song(4)};
    local.libraryResources = {resource(5)};
    local.librarySyncedAt = Date(77);
    const UserCloudReplica replica(2, {deleted(UserCloudIdentity::pin(pin(1).resource.id)),
                                       kept(UserCloudValue{preference(1)}), kept(UserCloudValue{preference(2)}),
                                       kept(UserCloudValue{pin(3)}, 0)});
    const UserSnapshot rebuilt = rebuildUserSnapshot(local, replica);
    EXPECT_EQ(rebuilt.pins, (std::vector{pin(3), pin(2)}));
    // Replica preferences all have position 0 and keep replica order; the local one goes last.
    EXPECT_EQ(rebuilt.preferences, (std::vector{preference(1), preference(2), preference(9)}));
    EXPECT_EQ(rebuilt.library, local.library);
    EXPECT_EQ(rebuilt.libraryResources, local.libraryResources);
    EXPECT_EQ(rebuilt.librarySyncedAt, local.librarySyncedAt);
}

TEST(RebuildUserSnapshot, PlaylistsFollowTheirRecordPositions) {
    const UserCloudReplica replica(2, {kept(UserCloudValue{playlist(1)}, 2), kept(UserCloudValue{playlist(2)}, 0)});
    EXPECT_EQ(rebuildUserSnapshot(UserSnapshot{}, replica).playlists, (std::vector{playlist(2), playlist(1)}));
}

TEST(RebuildUserSnapshot, EmptyReplicaOnlySortsChoicesAndHistory) {
    UserSnapshot local;
    local.preferences = {preference(2), preference(1)};
    local.playlists = {playlist(2), playlist(1)};
    local.pins = {pin(2), pin(1)};
    local.discoveryChoices = {DiscoveryChoice::reset(Date(3)), DiscoveryChoice::learning(true),
                              DiscoveryChoice::direction(ResourceID{"7", ResourceKind::artist, ResourceOrigin::catalog},
                                                         true, Date(1)),
                              DiscoveryChoice::artist(ResourceID{"9", ResourceKind::artist, ResourceOrigin::catalog},
                                                      true)};
    for (int n = 0; n <= 10'000; ++n) local.history.push_back(session(n, 5000 + n / 2));

    const UserSnapshot rebuilt = rebuildUserSnapshot(local, UserCloudReplica());
    EXPECT_EQ(rebuilt.preferences, local.preferences);
    EXPECT_EQ(rebuilt.playlists, local.playlists);
    EXPECT_EQ(rebuilt.pins, local.pins);
    std::vector<std::string> keys;
    for (const auto& choice : rebuilt.discoveryChoices) keys.push_back(choice.identity());
    EXPECT_EQ(keys, (std::vector<std::string>{"artist:9", "direction:7", "learning", "reset"}));

    ASSERT_EQ(rebuilt.history.size(), 10'000u);
    // Sessions 10000 alone at the newest start; 9998 and 9999 share one, smaller id first.
    EXPECT_EQ(rebuilt.history[0].id, session(10'000, 0).id);
    EXPECT_EQ(rebuilt.history[1].id, session(9'998, 0).id);
    EXPECT_EQ(rebuilt.history[2].id, session(9'999, 0).id);
    // Session 0 and 1 started together; the oldest left out is 1, the greater id.
    EXPECT_EQ(rebuilt.history.back().id, session(0, 0).id);
}

}  // namespace
}  // namespace rebuild_user_snapshot_test
}  // namespace lorvane
