// Looking songs up in a library list by id: the same answer a walk from the start gives, and an
// index that knows which list it was built for.
#include <gtest/gtest.h>

#include "../CoreFixtures.h"
#include "LorvaneCore/model/LibrarySongIndex.h"

namespace lorvane {
namespace {

using fixtures::librarySong;
using fixtures::track;

TEST(LibrarySongIndexTest, FindsWhatAWalkFromTheStartFinds) {
    const SharedList<Track> library{track(librarySong("a"), "First"), track(librarySong("b")),
                                    track(librarySong("a"), "Second")};
    const LibrarySongIndex index(library);
    ASSERT_NE(index.find(librarySong("a")), nullptr);
    EXPECT_EQ(index.find(librarySong("a"))->title, "First");
    EXPECT_EQ(index.find(librarySong("b")), &library[1]);
    EXPECT_EQ(index.find(librarySong("missing")), nullptr);
}

TEST(LibrarySongIndexTest, KnowsTheListItWasBuiltFor) {
    const SharedList<Track> library{track(librarySong("a"))};
    const LibrarySongIndex index(library);
    SharedList<Track> copy = library;
    EXPECT_TRUE(index.indexes(copy));
    copy.push_back(track(librarySong("b")));
    EXPECT_FALSE(index.indexes(copy)) << "a changed copy no longer shares the indexed items";
    EXPECT_TRUE(index.indexes(library));
}

}  // namespace
}  // namespace lorvane
