// Joining pages of identifiable items and folding new library tracks into a stored list.
#include <gtest/gtest.h>

#include "../CoreFixtures.h"
#include "LorvaneCore/model/LibraryReconciler.h"

namespace lorvane {
namespace library_reconciler_test {
namespace {

using fixtures::librarySong;
using fixtures::track;

// Merging goes by id, while this equality also covers the version, which stays 0 in these tests.
struct Item {
    char id;
    int version = 0;
    bool operator==(const Item&) const = default;
};

// One item per character, so "ABA" is three items, two of them with the same id.
std::vector<Item> items(std::string_view ids) {
    std::vector<Item> result;
    for (char id : ids) result.push_back({id});
    return result;
}

// The incoming page comes first in the call and the existing items second. B is already there, the
// second C is a repeat, and so "AB" gains only C and D.
TEST(LibraryReconciler, MergeKeepsExistingAndAddsFirstNewOccurrences) {
    EXPECT_EQ(LibraryReconciler::merge(items("BCCD"), items("AB")), items("ABCD"));
    // Repeats among the existing items are left alone; only incoming ones are filtered.
    EXPECT_EQ(LibraryReconciler::merge(items("CA"), items("ABA")), items("ABAC"));
    EXPECT_EQ(LibraryReconciler::unique(items("ABA")), items("AB"));
    EXPECT_EQ(LibraryReconciler::unique(items("")), items(""));
}

TEST(LibraryReconciler, MergeOfResourcePagesGoesByResourceID) {
    const MusicResource a = fixtures::album("a", "first");
    const MusicResource aAgain = fixtures::album("a", "again");
    const MusicResource b = fixtures::album("b");
    // Both copies of "a" share an identifier, and the existing "first" stays.
    EXPECT_EQ(LibraryReconciler::merge(std::vector{aAgain, b}, std::vector{a}), (std::vector<MusicResource>{a, b}));
}

TEST(LibraryReconciler, ReconciledPlacesByFirstArrivalAndTakesTheLastValue) {
    const Track a1 = track(librarySong("a"), "A1");
    const Track a2 = track(librarySong("a"), "A2");
    const Track b = track(librarySong("b"), "B");
    const Track bNew = track(librarySong("b"), "B'");
    const Track c = track(librarySong("c"), "C");
    const Track catalogB = track(fixtures::catalogSong("b"), "catalog B");

    // With true the stored list is dropped, so C goes. A keeps its first place but takes the later
    // value A2.
    EXPECT_EQ(LibraryReconciler::reconciled({c}, {a1, b, a2}, true), (std::vector<Track>{a2, b}));
    // With false the stored items stay: B is updated where it stands and C goes at the end.
    EXPECT_EQ(LibraryReconciler::reconciled({a1, b}, {bNew, c}, false), (std::vector<Track>{a1, bNew, c}));
    // Another origin is another identifier; a repeat in the stored list is left alone.
    EXPECT_EQ(LibraryReconciler::reconciled({b, a1, b}, {catalogB, bNew}, false),
              (std::vector<Track>{bNew, a1, b, catalogB}));
}

}  // namespace
}  // namespace library_reconciler_test
}  // namespace lorvane
