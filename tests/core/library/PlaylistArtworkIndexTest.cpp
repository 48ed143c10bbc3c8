// Covers of library playlists, learned under their identity and applied to resources, pins and
// the user snapshot.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../CoreFixtures.h"
#include "LorvaneCore/library/PlaylistArtworkIndex.h"
#include "LorvaneCore/artwork/ArtworkTrust.h"

namespace lorvane {
namespace playlist_artwork_index_test {
namespace {

// Only the raw ID and artwork must be given. The defaults make a library playlist with an
// appleMusicAPI source, so a test spells out just what departs from that. With no artwork,
// artworkURL stays as fixtures::resource left it.
MusicResource playlist(std::string raw, std::optional<std::string> artwork,
                       std::optional<LibraryPlaylistSource> source = LibraryPlaylistSource::appleMusicAPI,
                       ResourceOrigin origin = ResourceOrigin::library) {
    MusicResource resource = fixtures::resource(ResourceID{std::move(raw), ResourceKind::playlist, origin});
    if (artwork) resource.artworkURL = URL::make(*artwork);
    resource.playlistSource = source;
    return resource;
}

// The index takes this as its acceptance predicate. The tests rely on it accepting
// is1.mzstatic.com and refusing example.com.
bool trusted(const URL& url) {
    return ArtworkTrust().isTrusted(url);
}

TEST(PlaylistArtworkIndexTest, OnlyAcceptedCoversOfLibraryPlaylistsAreLearnedTheLastWinning) {
    MusicResource album = fixtures::album("a.1");
    album.artworkURL = URL::make("https://is1.mzstatic.com/album.jpg");
    // Each entry fails for its own reason: an album is the wrong kind, pl.1 comes from the
    // catalog, and p.0 has no artwork to learn.
    EXPECT_TRUE(PlaylistArtworkIndex({album, playlist("pl.1", "https://is1.mzstatic.com/c.jpg", std::nullopt,
                                                       ResourceOrigin::catalog),
                                      playlist("p.0", std::nullopt)},
                                     trusted)
                    .isEmpty());

    // The playlist source is part of the identity, so four entries with one raw ID give two
    // covers. Under appleMusicAPI the refused second entry is skipped and last.jpg replaces
    // first.jpg; the entry without a source is kept apart.
    const PlaylistArtworkIndex index({playlist("p.1", "https://is1.mzstatic.com/first.jpg"),
                                      playlist("p.1", "https://example.com/rejected.jpg"),
                                      playlist("p.1", "https://is1.mzstatic.com/last.jpg"),
                                      playlist("p.1", "https://is1.mzstatic.com/sourceless.jpg", std::nullopt)},
                                     trusted);
    EXPECT_EQ(index.covers.size(), 2u);
    EXPECT_EQ(index.applyToResource(playlist("p.1", "https://is1.mzstatic.com/old.jpg")).artworkURL,
              URL::make("https://is1.mzstatic.com/last.jpg"));
    EXPECT_EQ(index.applyToResource(playlist("p.1", std::nullopt, std::nullopt)).artworkURL,
              URL::make("https://is1.mzstatic.com/sourceless.jpg"));
    // A playlist with no learned cover comes back unchanged, even though its own artwork is one
    // the predicate refuses.
    const MusicResource other = playlist("p.2", "https://example.com/x.jpg");
    EXPECT_EQ(index.applyToResource(other), other);
    EXPECT_EQ(PlaylistArtworkIndex().applyToResource(other), other);
}

TEST(PlaylistArtworkIndexTest, ASnapshotChangesOnlyItsLibraryResourcesAndPins) {
    const PlaylistArtworkIndex index({playlist("p.1", "https://is1.mzstatic.com/new.jpg")}, trusted);
    UserSnapshot snapshot;
    snapshot.library = {fixtures::track(fixtures::librarySong("i.1"))};
    // The second p.1 has no source, so it does not match the learned identity and must stay
    // without artwork.
    snapshot.libraryResources = {fixtures::album("a.1"), playlist("p.1", std::nullopt), playlist("p.1", std::nullopt, std::nullopt)};
    snapshot.pins = {PinnedResource{playlist("p.1", "https://example.com/old.jpg"), Date(7)},
                     PinnedResource{fixtures::album("a.2"), Date(8)}};
    snapshot.librarySyncedAt = Date(3);

    const UserSnapshot applied = index.applyToSnapshot(snapshot);
    UserSnapshot expected = snapshot;
    // Starting from a copy of the input and editing two covers makes the comparison also prove
    // that tracks, albums, pin dates and the sync date are untouched.
    expected.libraryResources.edit()[1].artworkURL = URL::make("https://is1.mzstatic.com/new.jpg");
    expected.pins.edit()[0].resource.artworkURL = URL::make("https://is1.mzstatic.com/new.jpg");
    EXPECT_EQ(applied, expected);
}

}  // namespace
}  // namespace playlist_artwork_index_test
}  // namespace lorvane
