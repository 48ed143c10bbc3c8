// Manual reordering: single moves, insertion at a drop point and block moves, including the
// requests that cannot be carried out and the successful no-ops.
#include <gtest/gtest.h>

#include <string>

#include "../CoreFixtures.h"
#include "LorvaneCore/model/LocalPlaylist.h"
#include "LorvaneCore/model/ManualOrder.h"

namespace lorvane {
namespace manual_order_test {
namespace {

// Items are identified by their letter; the suffix tells apart two values with the same id.
struct Item {
    // Together with `note` this takes part in equality, so two items with one id but different
    // notes compare as different.
    char id;
    std::string note;
    bool operator==(const Item&) const = default;
};

using Items = std::vector<Item>;
using MaybeItems = std::optional<Items>;

// Every item gets an empty note, so lists built here differ only in their ids and order.
Items items(std::string_view ids) {
    Items result;
    for (char id : ids) result.push_back({id, {}});
    return result;
}

// A refused request reads as "nothing", which no list in these tables spells, while an empty list
// would read as "". The two outcomes therefore stay apart in a plain string comparison.
std::string idsOf(const MaybeItems& list) {
    if (!list) return "nothing";
    std::string ids;
    for (const Item& item : *list) ids += item.id;
    return ids;
}

TEST(ManualOrder, Move) {
    struct Row {
        char id;
        std::optional<char> target;
        std::string expected;
    };
    // The item leaves the list first and then goes directly before the target: A before C takes
    // ABC to BC and then to BAC. No target means the end. A before B already holds, so it succeeds
    // with an unchanged list, whereas an item before itself or an unknown id on either side gives
    // no list at all.
    const std::vector<Row> rows{
        {'A', 'C', "BAC"},       {'A', std::nullopt, "BCA"}, {'A', 'A', "nothing"},
        {'A', 'B', "ABC"},       {'C', 'A', "CAB"},          {'X', std::nullopt, "nothing"},
        {'A', 'X', "nothing"},   {'X', 'X', "nothing"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(1, row.id) + " before " + (row.target ? std::string(1, *row.target) : "end"));
        EXPECT_EQ(idsOf(ManualOrder::move(row.id, row.target, items("ABC"))), row.expected);
    }
}

TEST(ManualOrder, MoveKeepsTheItemValueAndFindsTheFirstTarget) {
    // B occurs twice with different notes, so the result shows which B served as the drop point. C
    // lands before the one noted "1".
    const Items list{{'A', "first"}, {'B', "1"}, {'C', ""}, {'B', "2"}};
    const auto moved = ManualOrder::move('C', std::optional<char>('B'), list);
    ASSERT_TRUE(moved);
    EXPECT_EQ(*moved, (Items{{'A', "first"}, {'C', ""}, {'B', "1"}, {'B', "2"}}));
}

TEST(ManualOrder, Insert) {
    // The inserted block keeps its own order, X then Y, at the target as well as at the end. An
    // unknown target refuses the whole insertion instead of falling back to the end.
    const Items newItems = items("XY");
    EXPECT_EQ(idsOf(ManualOrder::insert(newItems, std::optional<char>('B'), items("AB"))), "AXYB");
    EXPECT_EQ(idsOf(ManualOrder::insert(newItems, std::nullopt, items("AB"))), "ABXY");
    EXPECT_EQ(idsOf(ManualOrder::insert(newItems, std::optional<char>('Q'), items("AB"))), "nothing");
    EXPECT_EQ(idsOf(ManualOrder::insert(newItems, std::nullopt, Items{})), "XY");
}

TEST(ManualOrder, MoveGroup) {
    struct Row {
        std::string ids;
        std::optional<char> target;
        std::string expected;
    };
    // The block keeps the order of the list, not that of the request: CA before D takes out A and
    // C, leaves BD and gives BACD. A target inside the block, as in CA before A, succeeds and
    // leaves ABCD unchanged. A repeated id, an unknown id, an unknown target or an empty request
    // gives nothing.
    const std::vector<Row> rows{
        {"CA", 'D', "BACD"},        {"CA", std::nullopt, "BDAC"}, {"CA", 'A', "ABCD"},
        {"AA", 'D', "nothing"},     {"AX", 'D', "nothing"},       {"", 'D', "nothing"},
        {"CA", 'X', "nothing"},     {"D", 'A', "DABC"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ids);
        const std::vector<char> ids(row.ids.begin(), row.ids.end());
        EXPECT_EQ(idsOf(ManualOrder::moveGroup(ids, row.target, items("ABCD"))), row.expected);
    }
}

TEST(ManualOrder, ReordersPlaylistEntriesAndPlaylistsByTheirUUIDs) {
    // Each entry is built from the same song and differs by the first byte of its UUID, so only
    // the id can tell the entries apart.
    const auto entryFor = [](std::uint8_t n) {
        UUID::Bytes bytes{};
        bytes[0] = n;
        return QueueEntry{UUID(bytes), fixtures::track(fixtures::catalogSong("same song"))};
    };
    const std::vector<QueueEntry> entries{entryFor(1), entryFor(2), entryFor(3)};
    const auto moved = ManualOrder::move(entries[0].id, std::optional(entries[2].id), entries);
    EXPECT_EQ(moved, (std::vector<QueueEntry>{entries[1], entries[0], entries[2]}));

    // The playlists borrow the entries' UUIDs, which is enough because each list is searched only
    // for its own elements' ids.
    const std::vector<LocalPlaylist> playlists{{entries[0].id, "one", {}, Date(0), Date(0)},
                                               {entries[1].id, "two", {}, Date(0), Date(0)}};
    const auto reordered = ManualOrder::moveGroup(std::vector<UUID>{entries[1].id}, std::optional(entries[0].id), playlists);
    ASSERT_TRUE(reordered);
    EXPECT_EQ((*reordered)[0].name, "two");
}

}  // namespace
}  // namespace manual_order_test
}  // namespace lorvane
