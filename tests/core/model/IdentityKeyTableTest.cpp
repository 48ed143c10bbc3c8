// The flat identity table: keys of every length and space stay findable through growth, texts
// kept for payloads survive it, and emptying it leaves nothing behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LorvaneCore/model/IdentityKeyTable.h"

namespace lorvane {
namespace identity_key_table_test {
namespace {

// Short texts sit in the slots, long ones (over 15 bytes) beside them.
std::string keyText(int n) {
    // Even numbers give at most four digits here, odd ones at least 37 bytes (7 gives a 36-byte
    // prefix and one digit), so consecutive numbers mix both kinds of storage.
    return n % 2 == 0 ? std::to_string(n) : "library-song-with-a-long-identifier-" + std::to_string(n);
}

// All keys go in before the first lookup, so the early ones are looked up after the table has
// taken in 4,000 entries. The texts are built afresh for the lookups, so keys must match by
// content and not by address.
TEST(IdentityKeyTable, EveryKeyStaysFindableThroughGrowth) {
    IdentityKeyTable<int> table;
    const int count = 2'000;
    for (int n = 0; n < count; ++n) {
        const std::string text = keyText(n);
        // The second member of the result is true only when the key was not there before.
        EXPECT_TRUE(table.tryEmplace(IdentityKey::catalogSong(text), n).second);
        // The same text in another space is another key.
        EXPECT_TRUE(table.tryEmplace(IdentityKey::isrc(text), -n).second);
    }
    // Two spaces with 2,000 texts each make 4,000 entries.
    EXPECT_EQ(table.size(), 2u * count);
    for (int n = 0; n < count; ++n) {
        const std::string text = keyText(n);
        const int* catalog = table.find(IdentityKey::catalogSong(text));
        const int* isrc = table.find(IdentityKey::isrc(text));
        ASSERT_NE(catalog, nullptr) << text;
        ASSERT_NE(isrc, nullptr) << text;
        // The sign tells the spaces apart: for 5 the song key holds 5 and the ISRC key -5, so a
        // mix-up shows for every number but 0.
        EXPECT_EQ(*catalog, n);
        EXPECT_EQ(*isrc, -n);
    }
    // The loop stopped at 1,999, so "2000" was never added.
    EXPECT_EQ(table.find(IdentityKey::catalogSong(keyText(count))), nullptr);
    // An empty text is a key like any other and must not match a slot that holds nothing.
    EXPECT_EQ(table.find(IdentityKey::catalogSong("")), nullptr);

    // An existing key keeps its payload.
    const auto [payload, added] = table.tryEmplace(IdentityKey::catalogSong(keyText(7)), 99);
    // Adding again under 7 hands back the stored payload, so the offered 99 is dropped.
    EXPECT_FALSE(added);
    EXPECT_EQ(*payload, 7);
}

// One raw id is stored three times, varying only kind or origin, and each payload must come back
// on its own.
TEST(IdentityKeyTable, IdentifiersOfOtherKindsOrOriginsStayApart) {
    IdentityKeyTable<int> table;
    table.tryEmplace(IdentityKey::of(ResourceID{"1", ResourceKind::song, ResourceOrigin::catalog}), 1);
    table.tryEmplace(IdentityKey::of(ResourceID{"1", ResourceKind::song, ResourceOrigin::library}), 2);
    table.tryEmplace(IdentityKey::of(ResourceID{"1", ResourceKind::station, ResourceOrigin::catalog}), 3);
    EXPECT_EQ(*table.find(IdentityKey::of(ResourceID{"1", ResourceKind::song, ResourceOrigin::catalog})), 1);
    EXPECT_EQ(*table.find(IdentityKey::of(ResourceID{"1", ResourceKind::song, ResourceOrigin::library})), 2);
    EXPECT_EQ(*table.find(IdentityKey::of(ResourceID{"1", ResourceKind::station, ResourceOrigin::catalog})), 3);
    EXPECT_EQ(table.find(IdentityKey::of(ResourceID{"1", ResourceKind::album, ResourceOrigin::catalog})), nullptr);
    // A plain catalog song key is separate from the key of a full identifier, even for a catalog
    // song with the same text.
    EXPECT_EQ(table.find(IdentityKey::catalogSong("1")), nullptr);
}

TEST(IdentityKeyTable, KeptTextsSurviveGrowthAndClearingEmptiesTheTable) {
    IdentityKeyTable<CompactText> table;
    for (int n = 0; n < 500; ++n) {
        const std::string text = keyText(n);
        // The joined string is gone after this statement, so the table must hold its own
        // characters; the returned value is read back through the same table's text().
        const CompactText kept = table.keep(text + "-payload");
        table.tryEmplace(IdentityKey::catalogSong(text), kept);
    }
    // Reading waits until all 500 are in, so texts kept early have been through any growth since.
    for (int n = 0; n < 500; ++n) {
        const std::string text = keyText(n);
        EXPECT_EQ(table.text(*table.find(IdentityKey::catalogSong(text))), text + "-payload");
    }

    table.clear();
    EXPECT_EQ(table.size(), 0u);
    for (int n = 0; n < 500; ++n) EXPECT_EQ(table.find(IdentityKey::catalogSong(keyText(n))), nullptr);
    // Key and text go in again after clearing, to show the table is usable and gives the new text,
    // not the old payload.
    table.tryEmplace(IdentityKey::catalogSong(keyText(1)), table.keep("again"));
    EXPECT_EQ(table.text(*table.find(IdentityKey::catalogSong(keyText(1)))), "again");
    EXPECT_EQ(table.size(), 1u);
}

}  // namespace
}  // namespace identity_key_table_test
}  // namespace lorvane
