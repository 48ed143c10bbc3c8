// The player window: the first four entries, batches of four once four or fewer follow the
// current entry, and an entry's neighbour.
#include <gtest/gtest.h>

#include <limits>

#include "LorvaneCore/playback/QueueWindow.h"
#include "PlaybackTestValues.h"

namespace lorvane {
namespace queue_window_test {
namespace {

using fixtures::numberedQueue;
using fixtures::numbers;

// Checks which part of a long list the player is handed: the first window, the batch that follows
// it and the entry beside a given one. Queues come from numberedQueue, where the entry at index i
// carries number i + 1, and results are compared by those numbers. slice cuts the half-open range
// from..to out of the desired list to stand for what the player already holds; both bounds must
// lie within the list.
std::vector<QueueEntry> slice(const std::vector<QueueEntry>& entries, std::size_t from, std::size_t to) {
    return std::vector<QueueEntry>(entries.begin() + static_cast<std::ptrdiff_t>(from),
                                   entries.begin() + static_cast<std::ptrdiff_t>(to));
}

TEST(QueueWindowTest, InitialWindowIsTheStartAndAtMostThreeAfterIt) {
    QueueState queue = numberedQueue(10);
    EXPECT_EQ(numbers(QueueWindow::initial(queue.entries, queue.entries[2].id)), (std::vector{3, 4, 5, 6}));
    EXPECT_EQ(numbers(QueueWindow::initial(queue.entries, queue.entries[8].id)), (std::vector{9, 10}));
    EXPECT_TRUE(QueueWindow::initial(queue.entries, UUID::random()).empty());
}

TEST(QueueWindowTest, NextBatchIsDueOnlyWhenFourOrFewerFollowTheCurrentEntry) {
    const std::vector<QueueEntry> desired = numberedQueue(20).entries;
    struct Case {
        const char* name;
        std::size_t managedFrom, managedTo;  // managed = desired[from, to)
        std::size_t current;                 // index into desired
        std::vector<int> batch;
    };
    // In the first case the player holds 3 to 6 and is at 3, so three follow and the batch goes on
    // after 6 with 7 to 10. With 3 to 10 held, being at 6 leaves four and a batch is due, while
    // being at 5 leaves five and nothing is added. Near the end the batch is cut short: after 18
    // only 19 and 20 remain.
    const std::vector<Case> cases{
        {"window just installed", 2, 6, 2, {7, 8, 9, 10}},
        {"exactly four follow", 2, 10, 5, {11, 12, 13, 14}},
        {"five follow", 2, 10, 4, {}},
        {"near the end of desired", 12, 18, 14, {19, 20}},
        {"desired exhausted", 16, 20, 18, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(numbers(QueueWindow::nextBatch(desired, slice(desired, c.managedFrom, c.managedTo),
                                                 desired[c.current].id)),
                  c.batch);
    }
    std::vector<QueueEntry> managed = slice(desired, 2, 6);
    EXPECT_TRUE(QueueWindow::nextBatch(desired, managed, std::nullopt).empty()) << "no current entry";
    EXPECT_TRUE(QueueWindow::nextBatch(desired, {}, desired[2].id).empty()) << "nothing managed";
    EXPECT_TRUE(QueueWindow::nextBatch(desired, managed, desired[10].id).empty()) << "current not managed";
    // Number 26 has an id that the twenty desired entries lack. Three entries still follow the
    // current one, so a batch would be due, but there is no place in the desired list to go on
    // from.
    managed.back() = numberedQueue(30).entries[25];
    EXPECT_TRUE(QueueWindow::nextBatch(desired, managed, desired[2].id).empty()) << "managed tail left desired";
}

TEST(QueueWindowTest, EntryIDFindsNeighboursInsideTheList) {
    const std::vector<QueueEntry> entries = numberedQueue(3).entries;
    EXPECT_EQ(QueueWindow::entryID(entries, entries[1].id, 1), entries[2].id);
    EXPECT_EQ(QueueWindow::entryID(entries, entries[1].id, -1), entries[0].id);
    EXPECT_EQ(QueueWindow::entryID(entries, entries[0].id, -1), std::nullopt);
    EXPECT_EQ(QueueWindow::entryID(entries, entries[2].id, 1), std::nullopt);
    EXPECT_EQ(QueueWindow::entryID(entries, std::nullopt, 1), std::nullopt);
    // Even an offset of 0 gives nothing for an unknown id, so a result is always an entry of the
    // list.
    EXPECT_EQ(QueueWindow::entryID(entries, UUID::random(), 0), std::nullopt);
    // Adding this offset to index 2 would pass the largest 64-bit value, which is undefined for
    // signed integers in C++, so the bound must be checked without making that sum.
    EXPECT_EQ(QueueWindow::entryID(entries, entries[2].id, std::numeric_limits<std::int64_t>::max()), std::nullopt)
        << "an offset that overflows";
}

}  // namespace
}  // namespace queue_window_test
}  // namespace lorvane
