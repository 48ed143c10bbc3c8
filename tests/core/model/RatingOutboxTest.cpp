// The outbox of rating writes: one per song with the newest last, the 128 limit, and pruning
// after the sharing switches change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LorvaneCore/model/RatingOutbox.h"

namespace lorvane {
namespace rating_outbox_test {
namespace {

using A = TrackAffinity;

// A mutation whose id carries `tag`, so rows can name the mutations they expect.
RatingMutation mutation(int tag, std::string raw, A affinity = A::liked, A consent = A::liked,
                        ResourceOrigin origin = ResourceOrigin::catalog) {
    // The tag is spread over two bytes, high byte first, because a single byte ends at 255 and the
    // rows go up to 500. 500 becomes 1 and 244.
    UUID::Bytes bytes{};
    bytes[0] = static_cast<std::uint8_t>(tag >> 8);
    bytes[1] = static_cast<std::uint8_t>(tag);
    return RatingMutation{UUID(bytes), ResourceID{std::move(raw), ResourceKind::song, origin}, affinity, consent,
                          Date(tag)};
}

// Reverses the packing in `mutation`: the shift binds before the or, so 1 and 244 give 256 + 244 =
// 500.
std::vector<int> tags(const std::vector<RatingMutation>& outbox) {
    std::vector<int> result;
    for (const auto& m : outbox) result.push_back(m.id.bytes()[0] << 8 | m.id.bytes()[1]);
    return result;
}

// Tag and song agree, from 1 at the front to `count` at the back, so song "1" is always the
// oldest.
std::vector<RatingMutation> outboxOf(int count) {
    std::vector<RatingMutation> outbox;
    for (int i = 1; i <= count; ++i) outbox.push_back(mutation(i, std::to_string(i)));
    return outbox;
}

TEST(RatingOutbox, AddingKeepsOnePerSongNewestLast) {
    struct Row {
        const char* name;
        std::vector<RatingMutation> outbox;
        RatingMutation added;
        std::vector<int> expected;
    };
    // An older write for the same song goes first, then the new one is appended, then the front is
    // cut down to the limit. With 128 entries and a new song, tag 1 falls out as the oldest. With
    // 128 including song "1", the replacement leaves 127, so the new one fits and nothing more is
    // lost. With 200 there are 201 after appending, so 73 go and tags 74 to 200 remain in front of
    // 500.
    const Row rows[] = {
        {"empty outbox", {}, mutation(1, "a"), {1}},
        {"another song appended", {mutation(1, "a")}, mutation(2, "b"), {1, 2}},
        {"same song replaced and moved to the end",
         {mutation(1, "a"), mutation(2, "b"), mutation(3, "c")},
         mutation(4, "a", A::neutral),
         {2, 3, 4}},
        {"catalog and library song with one raw value are different songs",
         {mutation(1, "7", A::liked, A::liked, ResourceOrigin::library)},
         mutation(2, "7"),
         {1, 2}},
        {"127 others plus one fit", outboxOf(127), mutation(500, "new"), [] {
             std::vector<int> t;
             for (int i = 1; i <= 127; ++i) t.push_back(i);
             t.push_back(500);
             return t;
         }()},
        {"128 others: the oldest gives way", outboxOf(128), mutation(500, "new"), [] {
             std::vector<int> t;
             for (int i = 2; i <= 128; ++i) t.push_back(i);
             t.push_back(500);
             return t;
         }()},
        {"128 with the same song: nothing else is dropped", outboxOf(128), mutation(500, "1"), [] {
             std::vector<int> t;
             for (int i = 2; i <= 128; ++i) t.push_back(i);
             t.push_back(500);
             return t;
         }()},
        // An outbox that grew beyond the limit elsewhere is brought back to it.
        {"200 others: cut to the newest 128", outboxOf(200), mutation(500, "new"), [] {
             std::vector<int> t;
             for (int i = 74; i <= 200; ++i) t.push_back(i);
             t.push_back(500);
             return t;
         }()},
    };
    for (const auto& row : rows) {
        const auto result = RatingOutbox::adding(row.added, row.outbox);
        EXPECT_EQ(tags(result), row.expected) << row.name;
        EXPECT_LE(result.size(), RatingOutbox::limit) << row.name;
        // The tags show only the ids. This compares the whole mutation, so the new write must
        // arrive unaltered in the last place.
        EXPECT_EQ(result.back(), row.added) << row.name;
    }
}

TEST(RatingOutbox, PermittedKeepsWhatTheSwitchesAllow) {
    // The affinity and the consent differ in tags 3 to 5, which shows that the consent alone
    // decides. Tag 3 is neutral but stays while likes are on, and tag 5 is liked but goes even
    // then.
    const std::vector<RatingMutation> outbox{
        mutation(1, "a", A::liked, A::liked),
        mutation(2, "b", A::disliked, A::disliked),
        mutation(3, "c", A::neutral, A::liked),
        mutation(4, "d", A::neutral, A::disliked),
        mutation(5, "e", A::liked, A::neutral),  // read from a file; no switch covers it
    };
    struct Row {
        bool syncLikes;
        bool syncDislikes;
        std::vector<int> expected;
    };
    // Each switch keeps the writes that need its consent, and the survivors stay in their original
    // order. With both off the outbox is emptied.
    const Row rows[] = {
        {false, false, {}},
        {true, false, {1, 3}},
        {false, true, {2, 4}},
        {true, true, {1, 2, 3, 4}},
    };
    for (const auto& row : rows) {
        const AppSettings settings(true, row.syncLikes, row.syncDislikes, AppBackground::none, false, true);
        EXPECT_EQ(tags(RatingOutbox::permitted(outbox, settings)), row.expected)
            << row.syncLikes << " " << row.syncDislikes;
    }
}

}  // namespace
}  // namespace rating_outbox_test
}  // namespace lorvane
