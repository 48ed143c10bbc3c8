// The kept index of a preferences list: shared while the list is the same, rebuilt for another
// list, kept for an equal list rebuilt elsewhere, and taken as built elsewhere.
#include <gtest/gtest.h>

#include "../CoreFixtures.h"
#include "LorvaneCore/model/KeptPreferenceIndex.h"

namespace lorvane {
namespace kept_preference_index_test {
namespace {

using fixtures::catalogSong;
using fixtures::track;
using List = KeptPreferenceIndex::List;

TrackPreference like(const std::string& id) {
    return TrackPreference{track(catalogSong(id)), TrackAffinity::liked, Date(1), std::nullopt, std::nullopt};
}

TEST(KeptPreferenceIndex, SharedForTheSameListAndRebuiltForAnother) {
    KeptPreferenceIndex kept;
    List first{like("a")};
    const TrackPreferenceIndex* built = &kept.of(first);
    const List same = first;
    EXPECT_EQ(&kept.of(same), built);

    // A like stored since: the list is another one, and so is its index.
    List second = first;
    second.push_back(like("b"));
    const TrackPreferenceIndex& index = kept.of(second);
    EXPECT_NE(index.find(track(catalogSong("b"))), nullptr);
    EXPECT_TRUE(kept.holds(second));
    EXPECT_FALSE(kept.holds(first));
    EXPECT_EQ(kept.of(first).find(track(catalogSong("b"))), nullptr);
}

TEST(KeptPreferenceIndex, FollowsOnlyAnEqualList) {
    KeptPreferenceIndex kept;
    EXPECT_FALSE(kept.follow(List{}));  // nothing built yet

    const List first{like("a"), like("b")};
    const TrackPreferenceIndex* built = &kept.of(first);
    // The same preferences in a list of their own, as a merge that changed nothing leaves them.
    const List equal{like("a"), like("b")};
    ASSERT_FALSE(equal.sharesItemsWith(first));
    EXPECT_TRUE(kept.follow(equal));
    EXPECT_TRUE(kept.holds(equal));
    EXPECT_EQ(&kept.of(equal), built);

    const List other{like("a")};
    EXPECT_FALSE(kept.follow(other));
    EXPECT_FALSE(kept.holds(other));
    EXPECT_TRUE(kept.holds(equal));
}

TEST(KeptPreferenceIndex, TakesAnIndexBuiltElsewhere) {
    KeptPreferenceIndex kept;
    const List list{like("a")};
    const auto built = KeptPreferenceIndex::build(list);
    kept.adopt(list, built);
    EXPECT_EQ(&kept.of(list), built.get());
    EXPECT_NE(kept.of(list).find(track(catalogSong("a"))), nullptr);
}

}  // namespace
}  // namespace kept_preference_index_test
}  // namespace lorvane
