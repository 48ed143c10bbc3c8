// The kept index of a preferences list: shared while the list is the same, rebuilt for another
// list, kept for an equal list rebuilt elsewhere, taken as built elsewhere, and followed in place
// through one changed or added item.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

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

// A like changes one item or adds one at the end, of the list or of its merged form: the kept
// index follows it in place (the same object, no build), and reads as an index built from the new
// list. Other changes build anew.
TEST(KeptPreferenceIndex, FollowsOneChangeInPlace) {
    List base;
    for (int n = 0; n < 200; ++n) base.push_back(like("s" + std::to_string(n)));
    struct Case {
        const char* name;
        std::function<void(List&)> change;
        bool inPlace;
    };
    const Case cases[] = {
        {"a like taken back", [](List& l) {
             TrackPreference item = l[150];
             item.affinity = TrackAffinity::neutral;
             l.set(150, item);
         }, true},
        {"a new like", [](List& l) { l.push_back(like("new")); }, true},
        {"a new like of a stored song's twin", [](List& l) { l.push_back(like("s7")); }, false},
        {"two changes", [](List& l) {
             TrackPreference item = l[3];
             item.affinity = TrackAffinity::disliked;
             l.set(3, item);
             l.push_back(like("new"));
         }, false},
        {"the last one gone", [](List& l) { l = std::vector<TrackPreference>(l.begin(), l.end() - 1); }, false},
        // The list's songs carry no catalog id beside their own: the first like stores into the
        // merged form, rewriting every entry.
        {"a like stored into the merged form", [](List& l) {
             l = TrackPreferenceIndex(l).preferences();
             TrackPreference item = l[150];
             item.affinity = TrackAffinity::neutral;
             l.set(150, item);
         }, true},
        {"a new like stored into the merged form", [](List& l) {
             l = TrackPreferenceIndex(l).preferences();
             l.push_back(like("new"));
         }, true},
        {"the merged form with two changes", [](List& l) {
             l = TrackPreferenceIndex(l).preferences();
             TrackPreference item = l[3];
             item.affinity = TrackAffinity::disliked;
             l.set(3, item);
             l.set(9, item);
         }, false},
    };
    for (const bool handedIn : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (handedIn ? ", handed in" : ""));
            KeptPreferenceIndex kept;
            if (handedIn) {
                kept.adopt(base, std::shared_ptr<const TrackPreferenceIndex>(KeptPreferenceIndex::build(base)));
            }
            const TrackPreferenceIndex* before = &kept.of(base);
            List next = base;
            c.change(next);
            // A handed-in index is copied once, before its first change.
            const TrackPreferenceIndex& followed = kept.of(next);
            if (!handedIn) {
                EXPECT_EQ(&followed == before, c.inPlace);
            }
            EXPECT_TRUE(kept.holds(next));
            const TrackPreferenceIndex fresh(next);
            EXPECT_EQ(followed.preferences(), fresh.preferences());
            for (const std::string id : {"s0", "s7", "s150", "s199", "new", "none"}) {
                const TrackPreference* mine = followed.find(track(catalogSong(id)));
                const TrackPreference* theirs = fresh.find(track(catalogSong(id)));
                ASSERT_EQ(mine == nullptr, theirs == nullptr) << id;
                if (mine) {
                    EXPECT_EQ(*mine, *theirs) << id;
                }
            }
            // Once changeable, the next like is followed in place too.
            const TrackPreferenceIndex* now = &followed;
            List again = next;
            again.push_back(like("again"));
            EXPECT_TRUE(kept.follow(again));
            EXPECT_EQ(&kept.of(again), now);
            EXPECT_NE(kept.of(again).find(track(catalogSong("again"))), nullptr);
        }
    }
}

}  // namespace
}  // namespace kept_preference_index_test
}  // namespace lorvane
