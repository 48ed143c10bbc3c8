// The queue: every edit's checks, order and effect in one table over [A, B, C], then the
// readings, the two builders and the JSON form.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "../CoreFixtures.h"
#include "LorvaneCore/model/QueueState.h"

namespace lorvane {
namespace queue_state_test {
namespace {

using Kind = QueueError::Case;

// Entry X has id X and a song titled X; 'X' itself names no entry of the starting queue.
UUID uuidOf(char name) {
    // The character code goes into the last byte and the rest stays zero. 'A' is 0x41, so its UUID
    // ends in 41, which the JSON test relies on.
    UUID::Bytes bytes{};
    bytes[15] = static_cast<std::uint8_t>(name);
    return UUID(bytes);
}

QueueEntry entry(char name) {
    return QueueEntry{uuidOf(name), fixtures::track(fixtures::catalogSong(std::string(1, name)), std::string(1, name))};
}

std::vector<QueueEntry> entries(std::string_view names) {
    std::vector<QueueEntry> result;
    for (char name : names) result.push_back(entry(name));
    return result;
}

// Reads the titles, not the ids, so one short string shows both which tracks are in the queue and
// their order.
std::string namesOf(const std::vector<QueueEntry>& list) {
    std::string names;
    for (const QueueEntry& e : list) names += e.track.title;
    return names;
}

// Writes the fields directly, without the queue's own edits. The revision therefore stays as
// given, and `current` may name an entry that is not in the list, a state some tests below need.
QueueState queue(std::string_view names, std::optional<char> current, std::int64_t revision = 0) {
    QueueState state;
    state.entries = entries(names);
    if (current) state.currentEntryID = uuidOf(*current);
    state.revision = revision;
    return state;
}

const QueueState::Allows allowsAll = [](const Track&) { return true; };

// The lambda owns a copy of the titles, because the view's characters need not outlive this call.
// A track is refused when its title occurs in that text.
QueueState::Allows refusing(std::string_view titles) {
    return [titles = std::string(titles)](const Track& t) { return titles.find(t.title) == std::string::npos; };
}

TEST(QueueState, EditTable) {
    using Edit = std::function<void(QueueState&)>;
    // The last three columns are compared after a refused edit as well, so each row also states
    // what a failure leaves behind.
    struct Row {
        const char* name;
        Edit edit;
        std::optional<Kind> error;
        std::string entries;
        std::optional<char> current;
        std::int64_t revision;
    };
    const auto id = uuidOf;
    // Gives "no target" the type `std::optional<UUID>`, for the rows that move or insert without a
    // drop point.
    const std::optional<UUID> none;
    // A destination is the place after the move, so A to 2 gives BCA and 3 is already out of
    // range. The revision is checked first, then the entry. `moveBefore` with equal ids returns
    // before any lookup, even for an unknown id, and adds no revision. Any other successful edit
    // here does, even when the order stays the same. `insertBefore` is an append followed by a
    // move: with a target it adds 2 to the revision, without one 1, and with an unknown target D
    // stays at the end at revision 1.
    const std::vector<Row> rows{
        {"move to n is out of range", [&](auto& q) { q.move(id('A'), 3); }, Kind::invalidDestination, "ABC", 'A', 0},
        {"move below 0", [&](auto& q) { q.move(id('A'), -1); }, Kind::invalidDestination, "ABC", 'A', 0},
        {"move to the last place", [&](auto& q) { q.move(id('A'), 2); }, std::nullopt, "BCA", 'A', 1},
        {"move with the current revision", [&](auto& q) { q.move(id('C'), 0, 0); }, std::nullopt, "CAB", 'A', 1},
        {"move of an unknown entry", [&](auto& q) { q.move(id('X'), 0); }, Kind::entryNotFound, "ABC", 'A', 0},
        {"stale revision checked before the entry", [&](auto& q) { q.move(id('X'), 9, 4); }, Kind::staleRevision,
         "ABC", 'A', 0},
        {"moveBefore itself", [&](auto& q) { q.moveBefore(id('A'), id('A')); }, std::nullopt, "ABC", 'A', 0},
        {"moveBefore itself, unknown", [&](auto& q) { q.moveBefore(id('X'), id('X')); }, std::nullopt, "ABC", 'A', 0},
        {"moveBefore a target", [&](auto& q) { q.moveBefore(id('C'), id('A')); }, std::nullopt, "CAB", 'A', 1},
        {"moveBefore the next one", [&](auto& q) { q.moveBefore(id('A'), id('B')); }, std::nullopt, "ABC", 'A', 1},
        {"moveBefore a later one", [&](auto& q) { q.moveBefore(id('A'), id('C')); }, std::nullopt, "BAC", 'A', 1},
        {"moveBefore nothing makes it last", [&](auto& q) { q.moveBefore(id('A'), none); }, std::nullopt, "BCA", 'A',
         1},
        {"moveBefore an unknown target", [&](auto& q) { q.moveBefore(id('A'), id('X')); }, Kind::entryNotFound, "ABC",
         'A', 0},
        {"moveBefore of an unknown entry", [&](auto& q) { q.moveBefore(id('X'), id('A')); }, Kind::entryNotFound,
         "ABC", 'A', 0},
        {"append", [&](auto& q) { q.append(entry('D')); }, std::nullopt, "ABCD", 'A', 1},
        {"append a duplicate id", [&](auto& q) { q.append(QueueEntry{id('B'), entry('D').track}); },
         Kind::duplicateEntry, "ABC", 'A', 0},
        {"insertBefore a target", [&](auto& q) { q.insertBefore(entry('D'), id('B')); }, std::nullopt, "ADBC", 'A', 2},
        {"insertBefore nothing", [&](auto& q) { q.insertBefore(entry('D'), none); }, std::nullopt, "ABCD", 'A', 1},
        {"insertBefore a duplicate", [&](auto& q) { q.insertBefore(entry('A'), id('B')); }, Kind::duplicateEntry,
         "ABC", 'A', 0},
        {"insertBefore an unknown target keeps the append", [&](auto& q) { q.insertBefore(entry('D'), id('X')); },
         Kind::entryNotFound, "ABCD", 'A', 1},
        {"select", [&](auto& q) { q.select(id('C')); }, std::nullopt, "ABC", 'C', 1},
        {"select the current entry", [&](auto& q) { q.select(id('A')); }, std::nullopt, "ABC", 'A', 1},
        {"select an unknown entry", [&](auto& q) { q.select(id('X')); }, Kind::entryNotFound, "ABC", 'A', 0},
        {"remove", [&](auto& q) { q.remove(id('B')); }, std::nullopt, "AC", 'A', 1},
        {"remove the current entry", [&](auto& q) { q.remove(id('A')); }, std::nullopt, "BC", std::nullopt, 1},
        {"remove an unknown entry", [&](auto& q) { q.remove(id('X')); }, Kind::entryNotFound, "ABC", 'A', 0},
        {"keepUpcoming drops failing later entries", [&](auto& q) { q.keepUpcoming(refusing("C")); }, std::nullopt,
         "AB", 'A', 1},
        {"keepUpcoming keeps the current entry", [&](auto& q) { q.keepUpcoming(refusing("A")); }, std::nullopt, "ABC",
         'A', 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from its own ABC queue at revision 0 with A current, so no row depends
        // on an earlier one.
        QueueState state = queue("ABC", 'A');
        // Stays empty when the edit throws nothing, which is how a successful row is told from a
        // refused one.
        std::optional<Kind> error;
        try {
            row.edit(state);
        } catch (const QueueError& thrown) {
            error = thrown.errorCase();
        }
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(namesOf(state.entries), row.entries);
        // Both sides are optionals, so a row without a current entry demands that the id is really
        // cleared, as after removing A.
        EXPECT_EQ(state.currentEntryID, row.current ? std::optional(uuidOf(*row.current)) : std::nullopt);
        EXPECT_EQ(state.revision, row.revision);
    }
}

TEST(QueueState, EditsOnAnEmptyQueue) {
    QueueState empty;
    EXPECT_FALSE(empty.currentEntry());
    EXPECT_TRUE(empty.upcomingEntries().empty());
    // Runs the edit on a copy and gives the kind of refusal, or nothing if the edit went through.
    // On a refusal it also checks that the copy still equals the empty queue.
    const auto kindOf = [&](const std::function<void(QueueState&)>& edit) -> std::optional<Kind> {
        QueueState copy = empty;
        try {
            edit(copy);
        } catch (const QueueError& error) {
            EXPECT_EQ(copy, empty);
            return error.errorCase();
        }
        return std::nullopt;
    };
    EXPECT_EQ(kindOf([](auto& q) { q.select(uuidOf('A')); }), Kind::entryNotFound);
    EXPECT_EQ(kindOf([](auto& q) { q.remove(uuidOf('A')); }), Kind::entryNotFound);
    EXPECT_EQ(kindOf([](auto& q) { q.move(uuidOf('A'), 0); }), Kind::entryNotFound);
    // An empty queue has revision 0, so expecting 1 is stale. That is reported ahead of the
    // missing entry, the same order as in the table.
    EXPECT_EQ(kindOf([](auto& q) { q.move(uuidOf('A'), 0, 1); }), Kind::staleRevision);
    empty.append(entry('A'));
    EXPECT_EQ(empty.revision, 1);
}

TEST(QueueState, InsertingSeveralBeforeOneTargetKeepsTheirOrder) {
    QueueState state = queue("AB", 'A');
    // Each new entry goes directly before B and so behind the ones inserted earlier: AXB, then
    // AXYB, then AXYZB.
    for (char name : {'X', 'Y', 'Z'}) state.insertBefore(entry(name), uuidOf('B'));
    EXPECT_EQ(namesOf(state.entries), "AXYZB");
    // Three insertions with a target count 2 each, one for the append and one for the move.
    EXPECT_EQ(state.revision, 6);
}

TEST(QueueState, KeepUpcomingWithoutACurrentEntryChangesNothing) {
    // Covers both a missing current id and one that names no entry. Without a known place in the
    // queue nothing counts as later, so even a filter that refuses every track removes nothing and
    // the revision stays.
    for (auto current : {std::optional<char>(), std::optional<char>('X')}) {
        QueueState state = queue("ABC", current);
        const QueueState before = state;
        state.keepUpcoming(refusing("ABC"));
        EXPECT_EQ(state, before);
    }
    // Only entries behind the current one are tested. A and B are refused but stand before C and
    // stay, D passes, and E is refused and dropped, which leaves ABCD.
    QueueState state = queue("ABCDE", 'C');
    state.keepUpcoming(refusing("ABE"));
    EXPECT_EQ(namesOf(state.entries), "ABCD");
}

TEST(QueueState, CurrentAndUpcomingEntries) {
    struct Row {
        std::optional<char> current;
        std::optional<char> expectedCurrent;
        std::string upcoming;
    };
    // Without a current entry, or with an id that is not in the list, the whole queue counts as
    // upcoming. With the last entry current nothing is left to come.
    const std::vector<Row> rows{
        {std::nullopt, std::nullopt, "ABC"},
        {'X', std::nullopt, "ABC"},
        {'A', 'A', "BC"},
        {'C', 'C', ""},
    };
    for (const Row& row : rows) {
        const QueueState state = queue("ABC", row.current);
        const auto current = state.currentEntry();
        // The title is read only when there is an entry, so a missing one compares as an empty
        // optional instead of being dereferenced.
        EXPECT_EQ(current ? std::optional(current->track.title[0]) : std::nullopt, row.expectedCurrent);
        EXPECT_EQ(namesOf(state.upcomingEntries()), row.upcoming);
    }
}

TEST(QueueState, PlayingFrom) {
    // Everything before index 2 is cut off, so A and B go. C is kept although the filter refuses
    // it, because it is the chosen start, D is dropped and E passes. The new queue starts at
    // revision 0.
    const QueueState state = QueueState::playingFrom(entries("ABCDE"), 2, refusing("CD"));
    EXPECT_EQ(namesOf(state.entries), "CE");
    EXPECT_EQ(state.currentEntryID, uuidOf('C'));
    EXPECT_EQ(state.revision, 0);
}

TEST(QueueState, PlayingFromAnIndexOutsideTheListIsRefused) {
    // 5 equals the size of the list, so it is the first index past the end. Negative indexes are
    // refused in the same way.
    for (std::int64_t index : {-1, 5, 99}) {
        try {
            // The filter lets everything through, so only the index can be the cause of the
            // refusal.
            QueueState::playingFrom(entries("ABCDE"), index, allowsAll);
            ADD_FAILURE() << "accepted index " << index;
        } catch (const QueueError& error) {
            EXPECT_EQ(error.errorCase(), Kind::invalidDestination);
        }
    }
    // Index 0 is outside an empty list too, so there is no empty queue to be had from this
    // builder.
    EXPECT_THROW(QueueState::playingFrom({}, 0, allowsAll), QueueError);
}

TEST(QueueState, ShuffledFiltersAndShufflesWithTheGivenGenerator) {
    std::mt19937_64 generator(7);
    // With shuffling off the filtered list keeps its order. The first entry left becomes the
    // current one, here A.
    const auto plain = QueueState::shuffled(entries("ABCDEF"), false, generator, refusing("B"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(namesOf(plain->entries), "ACDEF");
    EXPECT_EQ(plain->currentEntryID, uuidOf('A'));
    EXPECT_EQ(plain->revision, 0);

    // When the filter leaves nothing, the result is no queue at all, not an empty one.
    EXPECT_FALSE(QueueState::shuffled(entries("AB"), true, generator, refusing("AB")));

    // Two generators with the same seed must give equal queues, which holds only if the shuffle
    // draws its randomness from the generator passed in.
    std::mt19937_64 first(42);
    std::mt19937_64 second(42);
    const auto one = QueueState::shuffled(entries("ABCDEFGH"), true, first, refusing("C"));
    const auto two = QueueState::shuffled(entries("ABCDEFGH"), true, second, refusing("C"));
    ASSERT_TRUE(one && two);
    EXPECT_EQ(*one, *two);
    // Sorting removes the effect of the shuffle, so the check sees only which entries survived:
    // all but C, and none twice.
    std::string sorted = namesOf(one->entries);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, "ABDEFGH");
    // The current entry is taken after the shuffle, so it is whichever entry ended up in front.
    EXPECT_EQ(one->currentEntryID, one->entries.front().id);
}

TEST(QueueState, ShuffleIsUniformOverThreeEntries) {
    // One generator with a fixed seed runs through all rounds, so the draws differ from round to
    // round but not from run to run.
    std::mt19937_64 generator(1);
    std::map<std::string, int> counts;
    constexpr int rounds = 1200;
    for (int i = 0; i < rounds; ++i) {
        ++counts[namesOf(QueueState::shuffled(entries("ABC"), true, generator, allowsAll)->entries)];
    }
    // Three entries have 3! = 6 orders, and each must turn up at least once, since an order that
    // never occurs has no key in the map.
    ASSERT_EQ(counts.size(), 6u);
    // 1200 rounds over 6 orders make 200 expected for each, so counts from 140 to 260 pass. The
    // standard deviation is about 13, which leaves a fair shuffle ample room.
    for (const auto& [order, count] : counts) EXPECT_NEAR(count, rounds / 6, 60) << order;
}

TEST(QueueState, JsonForm) {
    QueueState state = queue("A", std::nullopt, 7);
    const std::string text = json::encodeText(state);
    // Without a current entry the key is left out entirely, not written as null.
    EXPECT_EQ(text.find("currentEntryID"), std::string::npos);
    // `rfind` from position 0 can only match at the very start, so this is a prefix test: the
    // entries come first, and each begins with its id.
    EXPECT_EQ(text.rfind(R"({"entries":[{"id":")", 0), 0u);
    EXPECT_EQ(json::decodeText<QueueState>(text), state);

    state.currentEntryID = uuidOf('A');
    const std::string withCurrent = json::encodeText(state);
    // Fixes the order of the closing keys, the current id before the revision. The 41 at the end
    // is the code of 'A'.
    EXPECT_NE(withCurrent.find(R"("currentEntryID":"00000000-0000-0000-0000-000000000041","revision":7})"),
              std::string::npos);
    EXPECT_EQ(json::decodeText<QueueState>(withCurrent), state);

    // Entries and revision are both required. The current id may be missing or null, and both read
    // as no current entry.
    EXPECT_THROW(json::decodeText<QueueState>(R"({"entries":[]})"), json::DecodingError);
    EXPECT_THROW(json::decodeText<QueueState>(R"({"revision":0})"), json::DecodingError);
    EXPECT_EQ(json::decodeText<QueueState>(R"({"entries":[],"revision":3,"currentEntryID":null})"),
              queue("", std::nullopt, 3));
}

TEST(QueueState, EqualityCoversEveryField) {
    // Each pair differs in one thing only: the revision, the current entry, then the order of the
    // entries.
    EXPECT_NE(queue("AB", 'A', 0), queue("AB", 'A', 1));
    EXPECT_NE(queue("AB", 'A'), queue("AB", std::nullopt));
    EXPECT_NE(queue("AB", 'A'), queue("BA", 'A'));
    // Equal queues built separately must hash alike, or they could not serve as keys in a hashed
    // container.
    EXPECT_EQ(std::hash<QueueState>{}(queue("AB", 'A')), std::hash<QueueState>{}(queue("AB", 'A')));
}

TEST(QueueState, RevisionWrapsInsteadOfOverflowing) {
    // Starts at the largest revision, so a single edit steps past it. Signed overflow is undefined
    // in C++, so the expected wrap to the smallest value cannot come from a plain signed
    // increment.
    QueueState state = queue("AB", 'A', std::numeric_limits<std::int64_t>::max());
    state.select(uuidOf('B'));
    EXPECT_EQ(state.revision, std::numeric_limits<std::int64_t>::min());
}

}  // namespace
}  // namespace queue_state_test
}  // namespace lorvane
