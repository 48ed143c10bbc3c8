// Which addresses lie on the configured web API root: scheme, host and port compared.
#include <gtest/gtest.h>

#include "Platform/music/MusicAPIRoot.h"

namespace lorvane::platform {
namespace music_api_root_test {
namespace {

// A default MusicAPIRoot and one built from a loopback URL are asked about one address at a time
// through contains(), and resolve() is then checked with a path and with a complete URL. Every
// root here is a local constant, so the tests share nothing and can run in either order.
TEST(MusicAPIRootTest, AnAddressIsOnTheRootWithTheSameSchemeHostAndPort) {
    const MusicAPIRoot production;
    const MusicAPIRoot loopback(*URL::make("http://127.0.0.1:8123"));
    struct Case {
        // Held by reference, so both roots must outlive the table.
        const MusicAPIRoot& root;
        const char* address;
        bool contained;
    };
    const std::vector<Case> cases = {
        {production, "https://api.music.apple.com/v1/me/library/songs?offset=100", true},
        {production, "https://api.music.apple.com:443/v1/me/library/songs", true},
        {production, "https://API.Music.Apple.com/v1/me/storefront", true},
        {production, "HTTPS://api.music.apple.com/v1", true},
        {production, "http://api.music.apple.com/v1/me/library/songs", false},
        {production, "https://api.music.apple.com:8443/v1/me/library/songs", false},
        {production, "https://api.music.apple.com.evil.example/v1", false},
        {production, "https://music.apple.com/v1", false},
        {loopback, "http://127.0.0.1:8123/v1/me/library/playlists", true},
        {loopback, "http://127.0.0.1/v1/me/library/playlists", false},
        {loopback, "http://127.0.0.1:8124/v1/me/library/playlists", false},
        {loopback, "https://127.0.0.1:8123/v1/me/library/playlists", false},
        {loopback, "http://localhost:8123/v1/me/library/playlists", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(c.root.contains(*URL::make(c.address)), c.contained);
    }
}

TEST(MusicAPIRootTest, ReferencesResolveAgainstTheRoot) {
    const MusicAPIRoot production;
    EXPECT_EQ(production.url().absoluteString(), "https://api.music.apple.com");
    EXPECT_EQ(production.resolve("/v1/me/library/songs?offset=100")->absoluteString(),
              "https://api.music.apple.com/v1/me/library/songs?offset=100");
    // A complete URL replaces the root entirely, so a resolved address may lie off the root;
    // contains() is the separate check.
    EXPECT_EQ(production.resolve("https://elsewhere.example/x")->absoluteString(), "https://elsewhere.example/x");
}

}  // namespace
}  // namespace music_api_root_test
}  // namespace lorvane::platform
