// The library's song index answers what a walk of the whole library answers: a song by its id, the
// sources that complete a page's songs (repeated identifiers folded in library order) and an
// artist's songs; and it knows which list it was built for.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../CoreFixtures.h"
#include "LorvaneCore/library/LibraryArtistIndex.h"
#include "LorvaneCore/library/LibrarySongIndex.h"
#include "LorvaneCore/model/TrackIdentity.h"

namespace lorvane {
namespace library_song_index_test {
namespace {

// Holds the song index against a plain walk of the same library, so the expected values come from
// the walking functions and not from lists written out by hand. The first test compares completed
// page songs and artists' songs; the other two cover lookup by identifier and whether the index
// can tell the list it was built from. The helpers make artists and songs that differ only in the
// fields these comparisons look at.
MusicResource artist(std::string raw, std::string title) {
    return fixtures::resource(ResourceID{std::move(raw), ResourceKind::artist, ResourceOrigin::catalog},
                              std::move(title));
}

Track song(std::string id, std::optional<std::string> isrc, std::optional<std::vector<MusicResource>> credits) {
    Track track = fixtures::track(fixtures::librarySong(std::move(id)));
    track.isrc = std::move(isrc);
    track.creditedArtists = std::move(credits);
    return track;
}

TEST(LibrarySongIndex, AnswersWhatAWalkOfTheLibraryAnswers) {
    const MusicResource salt = artist("1", "Salt, Cedar & Ash");
    const MusicResource moss = artist("2", "Moss");
    // Covers the awkward shapes: an identifier that comes twice with different ISRCs and credits,
    // an artist credited twice on one song, and a song whose credits are unknown.
    const std::vector<Track> library = {
        song("a", "USAAA0000001", std::vector{salt}),
        song("b", std::nullopt, std::vector{salt, moss, salt}),
        song("a", "USAAA0000009", std::vector{moss}),  // a repeated id folds into the first
        song("c", std::nullopt, std::nullopt),
        song("d", std::nullopt, std::vector{moss}),
    };
    const LibrarySongIndex index(library);

    // The page songs carry neither ISRC nor credits, so whatever appears in those fields after
    // completion was taken from the sources.
    const struct {
        const char* name;
        std::vector<Track> page;
    } pages[] = {
        {"one song", {song("a", std::nullopt, std::nullopt)}},
        {"two songs and an unknown", {song("d", std::nullopt, std::nullopt), song("x", std::nullopt, std::nullopt),
                                      song("b", std::nullopt, std::nullopt)}},
        {"nothing in the library", {song("y", std::nullopt, std::nullopt)}},
        {"a song twice", {song("a", std::nullopt, std::nullopt), song("a", std::nullopt, std::nullopt)}},
    };
    for (const auto& page : pages) {
        // Compares the completed songs, not the sources: sourcesFor may return fewer tracks than
        // the library holds as long as the outcome is the same.
        EXPECT_EQ(TrackIdentity::enriched(page.page, index.sourcesFor(page.page)),
                  TrackIdentity::enriched(page.page, library))
            << page.name;
    }
    // The third artist is credited on no song, which covers a lookup that finds nothing.
    for (const auto& credited : {salt, moss, artist("3", "Nobody")}) {
        EXPECT_EQ(index.artistTracks(credited.id), LibraryArtistIndex::tracks(credited.id, library))
            << credited.title;
    }
    // An index built without a library can be asked too and answers with no songs.
    EXPECT_TRUE(LibrarySongIndex().artistTracks(salt.id).empty());
}

TEST(LibrarySongIndex, FindsWhatAWalkFromTheStartFinds) {
    const SharedList<Track> library{fixtures::track(fixtures::librarySong("a"), "First"),
                                    fixtures::track(fixtures::librarySong("b")),
                                    fixtures::track(fixtures::librarySong("a"), "Second")};
    const LibrarySongIndex index(library);
    // The next line dereferences the result, so a null pointer has to stop the test here.
    ASSERT_NE(index.find(fixtures::librarySong("a")), nullptr);
    EXPECT_EQ(index.find(fixtures::librarySong("a"))->title, "First");
    // Compares addresses: find points at the list's own item and does not return a copy.
    EXPECT_EQ(index.find(fixtures::librarySong("b")), &library[1]);
    EXPECT_EQ(index.find(fixtures::librarySong("missing")), nullptr);
}

TEST(LibrarySongIndex, KnowsTheListItWasBuiltFor) {
    const SharedList<Track> library{fixtures::track(fixtures::librarySong("a"))};
    const LibrarySongIndex index(library);
    // The copy shares its items with the original until one of them is changed, so the index
    // recognises it without comparing songs.
    SharedList<Track> copy = library;
    EXPECT_TRUE(index.indexes(copy));
    copy.push_back(fixtures::track(fixtures::librarySong("b")));
    EXPECT_FALSE(index.indexes(copy)) << "a changed copy no longer shares the indexed items";
    // Changing the copy leaves the original and its items alone, so the index still fits it.
    EXPECT_TRUE(index.indexes(library));
}

}  // namespace
}  // namespace library_song_index_test
}  // namespace lorvane
