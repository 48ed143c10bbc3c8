// Saving by difference: only rows whose item changed, moved, came or went are touched, counted by
// triggers on a second connection.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "StoreTestSupport.h"

namespace lorvane {
namespace local_store_writes_test {
namespace {

using namespace test;

class LocalStoreWritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        base.preferences = {preference(1), preference(2), preference(3), preference(4), preference(5)};
        base.pins = {pin(1), pin(2), pin(3)};
        store->save(base);
    }

    // The log of one save of `next` after `base`.
    std::vector<std::string> changesFor(const UserSnapshot& next) {
        log.clear();
        store->save(next);
        return log.entries();
    }

    StoreFolder folder;
    std::unique_ptr<LocalStore> store = folder.open();
    UserSnapshot base;
    RowLog log{folder};
};

// Saves fifty thousand songs first: a few seconds in sanitizer builds, a fraction of a second in
// release builds. What it counts is rows, not time.
TEST_F(LocalStoreWritesTest, OnePreferenceAmongFiftyThousandSongsTouchesOneRowAndTheMetadata) {
    UserSnapshot large = base;
    large.library.reserve(50'000);
    for (int n = 0; n < 50'000; ++n) large.library.push_back(song(100'000 + n));
    store->save(large);

    {
        TrackPreference edited = large.preferences[2];
        edited.setDisliked(Date(700));
        large.preferences.set(2, std::move(edited));
    }
    EXPECT_EQ(changesFor(large), (std::vector<std::string>{"payload preferences:song:catalog:3"}));
    auto database = folder.inspect();
    auto select = database.prepare("SELECT payload FROM StorageEntityRecord WHERE key = 'preferences:song:catalog:3'");
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.bytes(0), json::encodeText(large.preferences[2]));
}

TEST_F(LocalStoreWritesTest, MovingTheLastItemFirstRewritesPositionsOnly) {
    UserSnapshot moved = base;
    std::vector<TrackPreference> rotated = moved.preferences.toVector();
    std::rotate(rotated.rbegin(), rotated.rbegin() + 1, rotated.rend());
    moved.preferences = std::move(rotated);
    EXPECT_EQ(changesFor(moved), (std::vector<std::string>{
                                     "position preferences:song:catalog:5", "position preferences:song:catalog:1",
                                     "position preferences:song:catalog:2", "position preferences:song:catalog:3",
                                     "position preferences:song:catalog:4"}));
    EXPECT_EQ(folder.open()->load(), moved);
}

TEST_F(LocalStoreWritesTest, RemovingDeletesItsRowAndMovesTheRowsAfterIt) {
    UserSnapshot removed = base;
    removed.pins.erase(removed.pins.begin());
    EXPECT_EQ(changesFor(removed),
              (std::vector<std::string>{"delete pins:album:catalog:1", "position pins:album:catalog:2",
                                        "position pins:album:catalog:3"}));

    UserSnapshot emptied = removed;
    emptied.pins.clear();
    EXPECT_EQ(changesFor(emptied), (std::vector<std::string>{"delete pins:album:catalog:2",
                                                             "delete pins:album:catalog:3"}));
}

TEST_F(LocalStoreWritesTest, ChangedItemGetsNewPayloadAndDateButAnEarlierRestKeepsTheDate) {
    UserSnapshot rested = base;
    {  // earlier than its affinity date, 101
        TrackPreference edited = rested.preferences[0];
        edited.restedAt = Date(50);
        rested.preferences.set(0, std::move(edited));
    }
    EXPECT_EQ(changesFor(rested), (std::vector<std::string>{"payload preferences:song:catalog:1"}));
    auto database = folder.inspect();
    auto select = database.prepare(
        "SELECT occurredAt, payload FROM StorageEntityRecord WHERE key = 'preferences:song:catalog:1'");
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.real(0), 101);
    EXPECT_EQ(select.bytes(1), json::encodeText(rested.preferences[0]));
}

TEST_F(LocalStoreWritesTest, RowsAheadOfTheKnownSnapshotAreUpdatedInPlace) {
    // Another writer stored pin 9 that this store's last snapshot does not know.
    {
        auto other = folder.open();
        UserSnapshot withNine = base;
        withNine.pins.push_back(pin(9));
        other->save(withNine);
    }
    UserSnapshot mine = base;
    mine.pins.insert(mine.pins.begin(), pin(9));
    EXPECT_EQ(changesFor(mine), (std::vector<std::string>{
                                    "payload pins:album:catalog:9", "position pins:album:catalog:9",
                                    "position pins:album:catalog:1", "position pins:album:catalog:2",
                                    "position pins:album:catalog:3"}));
    EXPECT_EQ(folder.open()->load(), mine);
}

// Saved right after this store's own save, a change that leaves every other item where it was
// writes only its own rows (the journal is patched in place, which no trigger sees), and the rows
// read back as saved; a repeat still fails before any row is written. The log is read, never
// cleared, between the saves: clearing it would be another connection's commit.
TEST_F(LocalStoreWritesTest, ChangesInPlaceWriteOnlyTheirOwnRows) {
    struct Case {
        const char* name;
        std::function<void(UserSnapshot&)> change;
        std::vector<std::string> written;
    };
    const std::vector<Case> cases = {
        {"a like", [](UserSnapshot& s) {
             TrackPreference edited = s.preferences[2];
             edited.affinity = TrackAffinity::disliked;
             s.preferences.set(2, std::move(edited));
         },
         {"payload preferences:song:catalog:3"}},
        {"two likes apart",
         [](UserSnapshot& s) {
             {
                 TrackPreference edited = s.preferences[0];
                 edited.affinity = TrackAffinity::disliked;
                 s.preferences.set(0, std::move(edited));
             }
             {
                 TrackPreference edited = s.preferences[3];
                 edited.affinity = TrackAffinity::disliked;
                 s.preferences.set(3, std::move(edited));
             }
         },
         {"payload preferences:song:catalog:1", "payload preferences:song:catalog:4"}},
        {"a new preference at the end", [](UserSnapshot& s) { s.preferences.push_back(preference(6)); },
         {"insert preferences:song:catalog:6"}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        store->save(base);
        const std::size_t before = log.entries().size();
        UserSnapshot next = base;
        testCase.change(next);
        store->save(next);
        const std::vector<std::string> entries = log.entries();
        EXPECT_EQ(std::vector<std::string>(entries.begin() + static_cast<std::ptrdiff_t>(before), entries.end()),
                  testCase.written);
        EXPECT_EQ(folder.open()->load(), next);
    }

    store->save(base);
    const std::size_t before = log.entries().size();
    UserSnapshot repeated = base;
    repeated.preferences.push_back(preference(2, TrackAffinity::disliked));
    EXPECT_ANY_THROW(store->save(repeated));
    EXPECT_EQ(log.entries().size(), before);
    EXPECT_EQ(folder.open()->load(), base);
}

// Saved right after this store's own save, a change that moves items (a session put at the head
// of the history, a removal) is matched against the rows this store wrote: the rows touched are
// the ones the same change touches after another writer's commit, and a repeat among the new
// items or the kept ones still fails before any row is written.
TEST_F(LocalStoreWritesTest, ChangesThatMoveItemsAfterOwnSaveWriteWhatMoved) {
    struct Case {
        const char* name;
        std::vector<PinnedResource> pins;
        std::vector<std::string> written;
    };
    const auto edited = [] {
        PinnedResource renamed = pin(2);
        renamed.resource.title = "Renamed";
        return renamed;
    }();
    const std::vector<Case> cases = {
        {"the last item first", {pin(3), pin(1), pin(2)},
         {"position pins:album:catalog:3", "position pins:album:catalog:1", "position pins:album:catalog:2"}},
        {"the first removed", {pin(2), pin(3)},
         {"delete pins:album:catalog:1", "position pins:album:catalog:2", "position pins:album:catalog:3"}},
        {"a new head, one changed and the last gone", {pin(9), pin(1), edited},
         {"delete pins:album:catalog:3", "insert pins:album:catalog:9", "position pins:album:catalog:1",
          "payload pins:album:catalog:2", "position pins:album:catalog:2"}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        store->save(base);
        const std::size_t before = log.entries().size();
        UserSnapshot next = base;
        next.pins = testCase.pins;
        store->save(next);
        const std::vector<std::string> entries = log.entries();
        EXPECT_EQ(std::vector<std::string>(entries.begin() + static_cast<std::ptrdiff_t>(before), entries.end()),
                  testCase.written);
        EXPECT_EQ(folder.open()->load(), next);
    }

    // Given the journal, the save writes rows without capturing: the rows' own check is what refuses.
    const std::vector<std::vector<PinnedResource>> repeats = {{pin(3), pin(1), pin(3)}, {pin(9), pin(2), pin(9)}};
    for (const auto& pins : repeats) {
        store->save(base);
        const std::size_t before = log.entries().size();
        UserSnapshot repeated = base;
        repeated.pins = pins;
        try {
            store->save(repeated, store->loadJournal());
            ADD_FAILURE() << "a repeat was saved";
        } catch (const LocalStore::StoreError& error) {
            EXPECT_EQ(error, LocalStore::StoreError(LocalStore::StoreError::Case::duplicateSnapshots));
        }
        EXPECT_EQ(log.entries().size(), before);
        EXPECT_EQ(folder.open()->load(), base);
    }
}

// Saves over rows that do not hold the store's previous list: rows the store reads with gaps in
// their positions, rows another writer changed, rows put back by a rolled-back save. Each item
// is matched to its row by identity: the rows touched are the ones the change needs, an item that
// lost its row gets one again, and a repeat among the rows or the new items is refused before any
// row is written.
TEST_F(LocalStoreWritesTest, SavesOverRowsThatDoNotHoldThePreviousListMatchItemsByIdentity) {
    const auto renamed = [] {
        PinnedResource pinTwo = pin(2);
        pinTwo.resource.title = "Renamed";
        return pinTwo;
    }();
    const auto withPins = [this](std::vector<PinnedResource> pins) {
        UserSnapshot snapshot = base;
        snapshot.pins = std::move(pins);
        return snapshot;
    };
    struct Case {
        const char* name;
        std::function<void()> before;
        std::vector<PinnedResource> pins;
        std::vector<std::string> written;
    };
    const std::vector<Case> cases = {
        {"the first save after reading rows with gaps in their positions",
         [&] {
             folder.inspect().execute("UPDATE StorageEntityRecord SET position = position * 4 WHERE area = 'pins'");
             store = folder.open();
         },
         {pin(1), renamed, pin(3)},
         {"payload pins:album:catalog:2", "position pins:album:catalog:2", "position pins:album:catalog:3"}},
        {"another writer removed an item this save keeps", [&] { folder.open()->save(withPins({pin(1), pin(3)})); },
         {pin(3), pin(2), pin(1)},
         {"position pins:album:catalog:3", "insert pins:album:catalog:2", "position pins:album:catalog:1"}},
        {"a save that failed after writing some rows was rolled back",
         [&] {
             UserSnapshot failing = withPins({pin(3), pin(1)});
             failing.history = {session(1), session(1)};
             EXPECT_ANY_THROW(store->save(failing, store->loadJournal()));
         },
         {pin(2), pin(3)},
         {"delete pins:album:catalog:1", "position pins:album:catalog:2", "position pins:album:catalog:3"}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        store->save(base);
        testCase.before();
        const std::size_t before = log.entries().size();
        const UserSnapshot next = withPins(testCase.pins);
        store->save(next);
        const std::vector<std::string> entries = log.entries();
        EXPECT_EQ(std::vector<std::string>(entries.begin() + static_cast<std::ptrdiff_t>(before), entries.end()),
                  testCase.written);
        EXPECT_EQ(folder.open()->load(), next);
    }

    struct Repeat {
        const char* name;
        std::function<void()> before;
        std::vector<PinnedResource> pins;
    };
    const std::vector<Repeat> repeats = {
        {"an item whose row another writer removed, twice", [&] { folder.open()->save(withPins({pin(1), pin(3)})); },
         {pin(2), pin(1), pin(2)}},
        {"a new item, twice, after another writer's commit", [&] { folder.open()->save(withPins({pin(1), pin(3)})); },
         {pin(9), pin(1), pin(9)}},
        {"rows holding one identity twice",
         [&] {
             folder.inspect().execute(
                 "INSERT INTO StorageEntityRecord (key, area, identity, position, payload) SELECT 'pins:copy', area, "
                 "identity, 9, payload FROM StorageEntityRecord WHERE key = 'pins:album:catalog:1'");
         },
         {pin(2), pin(1)}},
    };
    for (const Repeat& repeat : repeats) {
        SCOPED_TRACE(repeat.name);
        store->save(base);
        repeat.before();
        const std::size_t before = log.entries().size();
        try {
            store->save(withPins(repeat.pins), store->loadJournal());
            ADD_FAILURE() << "a repeat was saved";
        } catch (const LocalStore::StoreError& error) {
            EXPECT_EQ(error, LocalStore::StoreError(LocalStore::StoreError::Case::duplicateSnapshots));
        }
        EXPECT_EQ(log.entries().size(), before);
        folder.inspect().execute("DELETE FROM StorageEntityRecord WHERE key = 'pins:copy'");
    }
}

// A commit by another connection since this store's last save: a change in place no longer
// trusts the rows, and every row comes back in line with the saved snapshot.
TEST_F(LocalStoreWritesTest, AfterAnotherWritersCommitAChangeInPlaceStillRestoresEveryRow) {
    {
        auto other = folder.open();
        UserSnapshot withoutLast = base;
        withoutLast.preferences = std::vector<TrackPreference>(withoutLast.preferences.begin(), withoutLast.preferences.end() - 1);
        other->save(withoutLast);
    }
    UserSnapshot mine = base;
    {
        TrackPreference edited = mine.preferences[2];
        edited.affinity = TrackAffinity::disliked;
        mine.preferences.set(2, std::move(edited));
    }
    store->save(mine);
    EXPECT_EQ(folder.open()->load(), mine);
}

}  // namespace
}  // namespace local_store_writes_test
}  // namespace lorvane
