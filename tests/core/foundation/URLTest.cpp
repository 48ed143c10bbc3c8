// Tests of lorvane::URL: which texts are URLs, the components as written, reference resolution
// and the query and path rebuilds of the web readers.
#include "LorvaneCore/foundation/URL.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace lorvane {
namespace url_test {
namespace {

using Item = URL::QueryItem;

URL url(std::string_view text) {
    auto made = URL::make(text);
    EXPECT_TRUE(made.has_value()) << text;
    return made.value_or(*URL::make("invalid:"));
}

TEST(URLTest, TellsURLsFromOtherTexts) {
    const struct {
        std::string_view text;
        bool valid;
    } cases[] = {
        {"", false},
        {"/v1/x", false},
        {"v1/x", false},
        {"//api.music.apple.com/v1", false},
        {"https://api.music.apple.com/v1", true},
        {"https://a b", false},
        {"https://a/b c", false},
        {"https://a/\tb", false},
        {"https://a/\x7F", false},
        {"https://a/caf\xC3\xA9", false},
        {"mailto:x@y", true},
        {"http:", true},
        {"file:///tmp/x", true},
        {"1http://a", false},
        {":x", false},
        {"ht_tp://a", false},
        {"git+ssh://host/repo", true},
        {"https://a/%2Fb", true},
        {"https://a/%2", false},
        {"https://a/%zz", false},
        {"https://a/{w}x{h}", false},
        {"https://a/x|y", false},
        {"https://a/x#y#z", false},
        {"https://a:443/", true},
        {"https://a:/", true},
        {"https://a:x/", false},
        {"https://a:65536/", false},
        {"https://u@v@a/", false},
        {"https://[::1]:8080/", true},
        {"https://[::1/", false},
        {"https://a[1]/", false},
        {"https://a/v1/songs?include[songs]=artists", true},
        {"https://a/?q=a?b/c", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(URL::make(c.text).has_value(), c.valid) << c.text;
    }
}

TEST(URLTest, KeepsTheTextAsGiven) {
    const auto made = url("HTTPS://Api.Music.Apple.com/X");
    EXPECT_EQ(made.absoluteString(), "HTTPS://Api.Music.Apple.com/X");
    EXPECT_EQ(made.scheme(), "HTTPS");
    EXPECT_EQ(made.host(), "Api.Music.Apple.com");
    EXPECT_EQ(made.path(), "/X");
    EXPECT_NE(made, url("https://api.music.apple.com/X"));
}

TEST(URLTest, GivesTheAuthorityAsWritten) {
    const struct {
        std::string_view text;
        bool hasAuthority;
        std::optional<std::string> user;
        std::optional<std::string> password;
        std::optional<std::string> host;
        std::optional<int> port;
    } cases[] = {
        {"https://api.music.apple.com/v1", true, std::nullopt, std::nullopt, "api.music.apple.com",
         std::nullopt},
        {"https://api.music.apple.com:443/v1", true, std::nullopt, std::nullopt,
         "api.music.apple.com", 443},
        {"https://api.music.apple.com:/v1", true, std::nullopt, std::nullopt, "api.music.apple.com",
         std::nullopt},
        {"https://me@a.mzstatic.com", true, "me", std::nullopt, "a.mzstatic.com", std::nullopt},
        {"https://me:secret@a.mzstatic.com:8443/x", true, "me", "secret", "a.mzstatic.com", 8443},
        {"https://me:@a", true, "me", "", "a", std::nullopt},
        {"https://:secret@a", true, "", "secret", "a", std::nullopt},
        {"https://@a", true, "", std::nullopt, "a", std::nullopt},
        {"http://[2001:db8::7]:80/c", true, std::nullopt, std::nullopt, "2001:db8::7", 80},
        {"http://127.0.0.1:8080", true, std::nullopt, std::nullopt, "127.0.0.1", 8080},
        {"file:///tmp/x", true, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"mailto:x@y", false, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto made = url(c.text);
        EXPECT_EQ(made.hasAuthority(), c.hasAuthority) << c.text;
        EXPECT_EQ(made.user(), c.user) << c.text;
        EXPECT_EQ(made.password(), c.password) << c.text;
        EXPECT_EQ(made.host(), c.host) << c.text;
        EXPECT_EQ(made.port(), c.port) << c.text;
    }
}

TEST(URLTest, GivesPathQueryAndFragmentAsWritten) {
    const struct {
        std::string_view text;
        std::string path;
        std::optional<std::string> query;
        std::optional<std::string> fragment;
    } cases[] = {
        {"https://api.music.apple.com", "", std::nullopt, std::nullopt},
        {"https://a/v1/me%20too?limit=100#top", "/v1/me%20too", "limit=100", "top"},
        {"https://a/x?", "/x", "", std::nullopt},
        {"https://a/x#", "/x", std::nullopt, ""},
        {"https://a?q#f?g", "", "q", "f?g"},
        {"mailto:x@y?subject=hi", "x@y", "subject=hi", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto made = url(c.text);
        EXPECT_EQ(made.path(), c.path) << c.text;
        EXPECT_EQ(made.query(), c.query) << c.text;
        EXPECT_EQ(made.fragment(), c.fragment) << c.text;
    }
}

TEST(URLTest, SplitsTheQueryIntoDecodedItems) {
    const struct {
        std::string_view text;
        std::vector<Item> items;
    } cases[] = {
        {"https://a/x", {}},
        {"https://a/x?", {}},
        {"https://a/x?limit=100&include=catalog&include[songs]=artists",
         {{"limit", "100"}, {"include", "catalog"}, {"include[songs]", "artists"}}},
        {"https://a/x?include=a&include=b", {{"include", "a"}, {"include", "b"}}},
        {"https://a/x?empty=&bare", {{"empty", ""}, {"bare", std::nullopt}}},
        {"https://a/x?a=1&&b=2", {{"a", "1"}, {"", std::nullopt}, {"b", "2"}}},
        {"https://a/x?k=v=w", {{"k", "v=w"}}},
        {"https://a/x?include%5Bsongs%5D=artists", {{"include[songs]", "artists"}}},
        {"https://a/x?q=a+b%20c%26d%3D", {{"q", "a+b c&d="}}},
        {"https://a/x?q=%C3%A9", {{"q", "\xC3\xA9"}}},
        {"https://a/x?q=1#f=2", {{"q", "1"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(url(c.text).queryItems(), c.items) << c.text;
    }
}

TEST(URLTest, ResolvesReferencesAgainstABase) {
    const auto base = url("http://a/b/c/d;p?q");
    const struct {
        std::string_view reference;
        std::optional<std::string_view> resolved;
    } cases[] = {
        {"g:h", "g:h"},
        {"g", "http://a/b/c/g"},
        {"./g", "http://a/b/c/g"},
        {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"},
        {"//g", "http://g"},
        {"?y", "http://a/b/c/d;p?y"},
        {"g?y", "http://a/b/c/g?y"},
        {"#s", "http://a/b/c/d;p?q#s"},
        {"g#s", "http://a/b/c/g#s"},
        {"g?y#s", "http://a/b/c/g?y#s"},
        {";x", "http://a/b/c/;x"},
        {"g;x", "http://a/b/c/g;x"},
        {"g;x?y#s", "http://a/b/c/g;x?y#s"},
        {"", "http://a/b/c/d;p?q"},
        {".", "http://a/b/c/"},
        {"./", "http://a/b/c/"},
        {"..", "http://a/b/"},
        {"../", "http://a/b/"},
        {"../g", "http://a/b/g"},
        {"../..", "http://a/"},
        {"../../", "http://a/"},
        {"../../g", "http://a/g"},
        // Beyond the root, dots inside names, and dots in query or fragment.
        {"../../../g", "http://a/g"},
        {"/./g", "http://a/g"},
        {"/../g", "http://a/g"},
        {"g.", "http://a/b/c/g."},
        {"..g", "http://a/b/c/..g"},
        {"./g/.", "http://a/b/c/g/"},
        {"g/../h", "http://a/b/c/h"},
        {"g?y/./x", "http://a/b/c/g?y/./x"},
        {"g#s/../x", "http://a/b/c/g#s/../x"},
        {"//g/./x/../y", "http://g/y"},
        // An absolute reference is kept as given, dot segments and case included.
        {"HTTPS://X/./y", "HTTPS://X/./y"},
        {"g h", std::nullopt},
        {"g:h h", std::nullopt},
        {"1:x", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto resolved = URL::resolve(c.reference, base);
        ASSERT_EQ(resolved.has_value(), c.resolved.has_value()) << c.reference;
        if (resolved) {
            EXPECT_EQ(resolved->absoluteString(), *c.resolved) << c.reference;
        }
    }
}

TEST(URLTest, ResolvesWebAPIReferencesAgainstTheRoot) {
    const auto root = url("https://api.music.apple.com");
    const struct {
        std::string_view reference;
        std::string_view resolved;
    } cases[] = {
        {"/v1/me/library/songs?offset=100", "https://api.music.apple.com/v1/me/library/songs?offset=100"},
        {"v1/me/library/songs", "https://api.music.apple.com/v1/me/library/songs"},
        {"https://evil.example/v1/me/library/songs", "https://evil.example/v1/me/library/songs"},
        {"//evil.example/v1", "https://evil.example/v1"},
    };
    for (const auto& c : cases) {
        const auto resolved = URL::resolve(c.reference, root);
        ASSERT_TRUE(resolved.has_value()) << c.reference;
        EXPECT_EQ(resolved->absoluteString(), c.resolved) << c.reference;
    }
}

TEST(URLTest, ResolutionDropsTheBaseFragmentAndNeverInventsAnAuthority) {
    EXPECT_EQ(URL::resolve("", url("http://a/b#f"))->absoluteString(), "http://a/b");
    EXPECT_EQ(URL::resolve("c", url("mailto:x@y"))->absoluteString(), "mailto:c");
    // "//g" after a scheme without authority would read back as the host "g".
    EXPECT_FALSE(URL::resolve("/.//g", url("mailto:x@y")).has_value());
}

TEST(URLTest, ReplacesTheQueryWithEncodedItems) {
    const auto page = url("https://api.music.apple.com/v1/me/library/songs?offset=100#f");
    const struct {
        std::vector<Item> items;
        std::string_view expected;
    } cases[] = {
        {{{"limit", "100"}, {"include", "catalog"}, {"include[songs]", "artists"}},
         "https://api.music.apple.com/v1/me/library/songs"
         "?limit=100&include=catalog&include%5Bsongs%5D=artists#f"},
        {{}, "https://api.music.apple.com/v1/me/library/songs#f"},
        {{{"bare", std::nullopt}, {"empty", ""}},
         "https://api.music.apple.com/v1/me/library/songs?bare&empty=#f"},
        {{{"a&b=c", "d&e=f+g h"}},
         "https://api.music.apple.com/v1/me/library/songs?a%26b%3Dc=d%26e%3Df+g%20h#f"},
        {{{"q", "100%/?:@#\xC3\xA9"}},
         "https://api.music.apple.com/v1/me/library/songs?q=100%25/?:@%23%C3%A9#f"},
    };
    for (const auto& c : cases) {
        const auto replaced = page.replacingQueryItems(c.items);
        EXPECT_EQ(replaced.absoluteString(), c.expected);
        EXPECT_EQ(replaced.queryItems(), c.items);
    }
}

TEST(URLTest, ReplacesThePath) {
    const auto page = url("https://api.music.apple.com/v1/x?include=catalog#f");
    const struct {
        std::string_view path;
        std::optional<std::string_view> expected;
    } cases[] = {
        {"/v1/me/library/playlists/p.AB-c_1",
         "https://api.music.apple.com/v1/me/library/playlists/p.AB-c_1?include=catalog#f"},
        {"", "https://api.music.apple.com?include=catalog#f"},
        {"/a%2Fb", "https://api.music.apple.com/a%2Fb?include=catalog#f"},
        {"v1/x", std::nullopt},
        {"/a b", std::nullopt},
        {"/a?b", std::nullopt},
        {"/a#b", std::nullopt},
        {"/a%", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto replaced = page.replacingPath(c.path);
        ASSERT_EQ(replaced.has_value(), c.expected.has_value()) << c.path;
        if (replaced) {
            EXPECT_EQ(replaced->absoluteString(), *c.expected) << c.path;
        }
    }
    EXPECT_EQ(url("mailto:x@y").replacingPath("z@w")->absoluteString(), "mailto:z@w");
    EXPECT_FALSE(url("mailto:x@y").replacingPath("//z").has_value());
}

TEST(URLTest, EqualsAndHashesByText) {
    std::unordered_set<URL> seen{url("https://a/x?offset=100")};
    EXPECT_TRUE(seen.contains(url("https://a/x?offset=100")));
    EXPECT_FALSE(seen.contains(url("https://a/x?offset=200")));
    EXPECT_FALSE(seen.contains(url("https://a/x?offset=100#")));
}

}  // namespace
}  // namespace url_test
}  // namespace lorvane
