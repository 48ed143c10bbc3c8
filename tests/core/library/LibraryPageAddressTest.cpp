// The page address rules of the library readers: a reference stays on the API root's scheme,
// host and port and on the exact resource path, and the readers set the "include" items.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "LibraryReaderTestSupport.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane::testing {
namespace library_page_address_test {
namespace {

using Code = URLError::Case;

// The accepted address as path and items, or the error code of a refusal.
template <class Make>
std::string outcome(Make make) {
    // Acceptance and refusal both come back as text, so a table needs just one expected column.
    // Exceptions other than URLError pass through and fail the test.
    try {
        return pathAndItems(make());
    } catch (const URLError& error) {
        // A URLError of another kind gives a text that no row expects, so a refusal for the wrong
        // reason does not pass as badURL.
        return error.errorCase() == Code::badURL ? "badURL" : "other URLError";
    }
}

using LibraryPageAddressTest = LibraryReaderTest;

TEST_F(LibraryPageAddressTest, SongsPagesStayOnTheSongsPathAndAskForCatalogAndArtists) {
    struct Row {
        const char* reference;
        const char* expected;
    };
    // The reader drops any include items of the reference and appends its own at the end, while
    // limit and offset stay. Port 443 equals no port for https, and dot segments are resolved
    // before the path is compared. The scheme is matched as written, so HTTPS is refused. The host
    // must match in full, not just at its beginning. User info, a fragment, a reference that
    // brings its own host and a raw space are refused too.
    const Row rows[] = {
        {"/v1/me/library/songs?limit=100&include=catalog",
         "/v1/me/library/songs?limit=100&include=catalog&include[songs]=artists"},
        {"/v1/me/library/songs?offset=100&include=albums&include[songs]=composers",
         "/v1/me/library/songs?offset=100&include=catalog&include[songs]=artists"},
        {"https://api.music.apple.com/v1/me/library/songs?offset=200",
         "/v1/me/library/songs?offset=200&include=catalog&include[songs]=artists"},
        {"https://api.music.apple.com:443/v1/me/library/songs", "/v1/me/library/songs?include=catalog&include[songs]=artists"},
        {"/v1/me/library/songs/../songs?offset=1", "/v1/me/library/songs?offset=1&include=catalog&include[songs]=artists"},
        {"/v1/me/library/albums?offset=100", "badURL"},
        {"/v1/me/library/songs/i.1", "badURL"},
        {"http://api.music.apple.com/v1/me/library/songs", "badURL"},
        {"HTTPS://api.music.apple.com/v1/me/library/songs", "badURL"},
        {"https://api.music.apple.com.evil.example/v1/me/library/songs", "badURL"},
        {"https://example.com/v1/me/library/songs", "badURL"},
        {"https://api.music.apple.com:8443/v1/me/library/songs", "badURL"},
        {"https://user@api.music.apple.com/v1/me/library/songs", "badURL"},
        {"https://user:pw@api.music.apple.com/v1/me/library/songs", "badURL"},
        {"/v1/me/library/songs?offset=100#top", "badURL"},
        {"//example.com/v1/me/library/songs", "badURL"},
        {"/v1/me/library/songs?offset=1 2", "badURL"},
    };
    for (const Row& row : rows) {
        // The call is wrapped in a lambda so that it runs inside the try block of outcome; calling
        // it here directly would let the exception escape.
        EXPECT_EQ(outcome([&] { return songs.songsPageURL(row.reference); }), row.expected) << row.reference;
    }
}

TEST_F(LibraryPageAddressTest, PlaylistPagesAreForcedToIncludeTheCatalog) {
    const URL root = LibraryPageAddress::productionRootURL();
    struct Row {
        const char* reference;
        // None asks for the list of playlists. A value asks for that one playlist, and then only
        // its own path is accepted.
        std::optional<std::string> playlist;
        const char* expected;
    };
    // The same path p.1 is refused without a playlist and accepted with "p.1", so the expected
    // path follows from the argument and not from the reference. In both forms include=tracks
    // gives way to include=catalog.
    const Row rows[] = {
        {"/v1/me/library/playlists?limit=100", std::nullopt, "/v1/me/library/playlists?limit=100&include=catalog"},
        {"/v1/me/library/playlists?offset=100&include=tracks", std::nullopt,
         "/v1/me/library/playlists?offset=100&include=catalog"},
        {"/v1/me/library/playlists/p.1", std::nullopt, "badURL"},
        {"/v1/me/library/playlists/p.1?include=tracks", "p.1", "/v1/me/library/playlists/p.1?include=catalog"},
        {"/v1/me/library/playlists/p.2", "p.1", "badURL"},
        {"https://example.com/v1/me/library/playlists", std::nullopt, "badURL"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(outcome([&] { return libraryPlaylistsURL(root, row.reference, row.playlist); }), row.expected)
            << row.reference;
    }
}

TEST_F(LibraryPageAddressTest, APlaylistAddressNeedsALibraryPlaylistWithASafeIdentifier) {
    const URL root = LibraryPageAddress::productionRootURL();
    struct Row {
        ResourceID id;
        // Null means only that the address must not be refused, which spares writing out the long
        // one.
        const char* expected;
    };
    // An identifier may be 256 letters long but not 257. "Ä" is allowed and appears as its two
    // UTF-8 bytes, %C3%84. Slash, question mark, space and ".." are refused, as they could change
    // which path the address names or break it. The last two rows have plain identifiers but the
    // wrong origin or the wrong kind.
    const Row rows[] = {
        {libraryPlaylist("p.AbC-1_2"), "/v1/me/library/playlists/p.AbC-1_2?include=catalog"},
        {libraryPlaylist("p.Ärger"), "/v1/me/library/playlists/p.%C3%84rger?include=catalog"},
        {libraryPlaylist(std::string(256, 'p')), nullptr},
        {libraryPlaylist(std::string(257, 'p')), "badURL"},
        {libraryPlaylist(""), "badURL"},
        {libraryPlaylist("p/1"), "badURL"},
        {libraryPlaylist("p?1"), "badURL"},
        {libraryPlaylist("p 1"), "badURL"},
        {libraryPlaylist(".."), "badURL"},
        {ResourceID{"pl.1", ResourceKind::playlist, ResourceOrigin::catalog}, "badURL"},
        {ResourceID{"p.1", ResourceKind::album, ResourceOrigin::library}, "badURL"},
    };
    for (const Row& row : rows) {
        const std::string result = outcome([&] { return libraryPlaylistURL(root, row.id); });
        if (row.expected == nullptr) {
            EXPECT_NE(result, "badURL") << row.id.rawValue;
        } else {
            EXPECT_EQ(result, row.expected) << row.id.rawValue;
        }
    }
    // The table compares just path and items, so this check covers the full address, including
    // scheme and host, and shows that the escape is not escaped a second time.
    EXPECT_EQ(libraryPlaylistURL(root, libraryPlaylist("p.Ärger")).absoluteString(),
              "https://api.music.apple.com/v1/me/library/playlists/p.%C3%84rger?include=catalog");
}

TEST_F(LibraryPageAddressTest, TrackPageLinksMustNameThisPlaylistsTracks) {
    const ResourceID playlist = libraryPlaylist("p.1");
    struct Row {
        const char* next;
        const char* expected;
    };
    // The path must carry this playlist's identifier and end in /tracks, so another playlist's
    // tracks and the playlist itself are both refused. The rules for scheme, host, port, user info
    // and fragment are the same as for song pages.
    const Row rows[] = {
        {"/v1/me/library/playlists/p.1/tracks?offset=100&include=albums",
         "/v1/me/library/playlists/p.1/tracks?offset=100&include=catalog"},
        {"/v1/me/library/playlists/p.1/tracks", "/v1/me/library/playlists/p.1/tracks?include=catalog"},
        {"https://api.music.apple.com:443/v1/me/library/playlists/p.1/tracks?offset=1",
         "/v1/me/library/playlists/p.1/tracks?offset=1&include=catalog"},
        {"/v1/me/library/playlists/p.2/tracks?offset=100", "badURL"},
        {"/v1/me/library/playlists/p.1?offset=100", "badURL"},
        {"https://example.com/v1/me/library/playlists/p.1/tracks", "badURL"},
        {"http://api.music.apple.com/v1/me/library/playlists/p.1/tracks", "badURL"},
        {"https://api.music.apple.com:444/v1/me/library/playlists/p.1/tracks", "badURL"},
        {"/v1/me/library/playlists/p.1/tracks?offset=100#f", "badURL"},
        {"https://me@api.music.apple.com/v1/me/library/playlists/p.1/tracks", "badURL"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(outcome([&] { return playlists.nextTracksURL(row.next, playlist); }), row.expected) << row.next;
    }
    // Here the link and the playlist agree on "p 1", yet the address is refused: a match does not
    // excuse an identifier with a space.
    EXPECT_EQ(outcome([&] { return playlists.nextTracksURL("/v1/me/library/playlists/p 1/tracks", libraryPlaylist("p 1")); }),
              "badURL");
}

TEST_F(LibraryPageAddressTest, AConfiguredRootIsComparedByItsSchemeHostAndPort) {
    // Plain http is accepted below only because the root itself uses it. The references are
    // measured against this root and not against a fixed scheme.
    songs.apiRoot = *URL::make("http://127.0.0.1:8123");
    // The absolute string has the brackets of include[songs] percent-encoded as %5B and %5D,
    // unlike the readable form that the tables compare.
    EXPECT_EQ(songs.songsPageURL("/v1/me/library/songs?offset=1").absoluteString(),
              "http://127.0.0.1:8123/v1/me/library/songs?offset=1&include=catalog&include%5Bsongs%5D=artists");
    // Each reference misses the root in at least one part: no port, which means 80 for http, a
    // port one higher, https in place of http, and the production address, which is no longer
    // accepted once another root is set.
    for (const char* reference : {"http://127.0.0.1/v1/me/library/songs", "http://127.0.0.1:8124/v1/me/library/songs",
                                  "https://127.0.0.1:8123/v1/me/library/songs",
                                  "https://api.music.apple.com/v1/me/library/songs"}) {
        EXPECT_EQ(outcome([&] { return songs.songsPageURL(reference); }), "badURL") << reference;
    }
}

}  // namespace
}  // namespace library_page_address_test
}  // namespace lorvane::testing
