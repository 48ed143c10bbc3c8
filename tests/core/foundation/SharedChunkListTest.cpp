// Lists in shared chunks: a change through one copy never shows in another, copies the one chunk
// it touches and no other, and lists are equal by shared chunks or by items.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LorvaneCore/foundation/SharedChunkList.h"

namespace lorvane {
namespace shared_chunk_list_test {
namespace {

using Words = SharedChunkList<std::string>;
constexpr std::size_t chunk = Words::chunkSize;

// Two and a half chunks of distinct words, so changes land in a full chunk, the last one and
// across a chunk's end.
std::vector<std::string> words(std::size_t count = 2 * chunk + chunk / 2) {
    std::vector<std::string> result;
    for (std::size_t index = 0; index < count; ++index) result.push_back("word " + std::to_string(index));
    return result;
}

TEST(SharedChunkListTest, AChangeThroughOneCopyLeavesTheOthersAndTheUntouchedChunksShared) {
    struct Case {
        const char* name;
        void (*change)(Words&);
        std::vector<std::string> expected;
        // Chunks still shared with the original afterwards.
        std::vector<std::size_t> shared;
    };
    auto replaced = [](std::size_t at) {
        std::vector<std::string> w = words();
        w[at] = "changed";
        return w;
    };
    std::vector<std::string> appended = words();
    appended.push_back("added");
    const std::vector<Case> cases = {
        {"set in the first chunk", [](Words& w) { w.set(3, "changed"); }, replaced(3), {1, 2}},
        {"set the last of a chunk", [](Words& w) { w.set(chunk - 1, "changed"); }, replaced(chunk - 1), {1, 2}},
        {"set in the partial chunk", [](Words& w) { w.set(2 * chunk + 1, "changed"); }, replaced(2 * chunk + 1), {0, 1}},
        {"push_back into the partial chunk", [](Words& w) { w.push_back("added"); }, appended, {0, 1}},
        {"clear", [](Words& w) { w.clear(); }, {}, {}},
        {"assign", [](Words& w) { w = std::vector<std::string>{"q"}; }, {"q"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Words original(words());
        Words copy = original;
        ASSERT_TRUE(copy.sharesItemsWith(original));
        c.change(copy);
        EXPECT_EQ(copy.toVector(), c.expected);
        EXPECT_EQ(original.toVector(), words());
        EXPECT_FALSE(copy.sharesItemsWith(original));
        for (std::size_t index = 0; index < 3; ++index) {
            const bool expected = std::find(c.shared.begin(), c.shared.end(), index) != c.shared.end();
            EXPECT_EQ(copy.sharesChunkWith(original, index), expected) << "chunk " << index;
        }
    }
}

TEST(SharedChunkListTest, AppendsFillChunksInOrder) {
    Words list;
    std::vector<std::string> expected;
    for (std::size_t index = 0; index < 2 * chunk + 1; ++index) {
        const Words before = list;
        list.push_back("w" + std::to_string(index));
        expected.push_back("w" + std::to_string(index));
        ASSERT_EQ(before.size(), index);
    }
    EXPECT_EQ(list.toVector(), expected);
    EXPECT_EQ(list.back(), expected.back());
    EXPECT_EQ(list.end() - list.begin(), static_cast<std::ptrdiff_t>(expected.size()));
}

TEST(SharedChunkListTest, EqualBySharedChunksOrByItems) {
    const Words one(words());
    const Words same = one;
    const Words equal(words());
    Words other = one;
    other.set(2 * chunk, "other");
    Words longer = one;
    longer.push_back("more");
    EXPECT_EQ(one, same);
    EXPECT_EQ(one, equal);
    EXPECT_FALSE(one.sharesItemsWith(equal));
    EXPECT_NE(one, other);
    EXPECT_NE(one, longer);
    EXPECT_EQ(Words(), Words(std::vector<std::string>{}));
    EXPECT_TRUE(one == words());
}

}  // namespace
}  // namespace shared_chunk_list_test
}  // namespace lorvane
