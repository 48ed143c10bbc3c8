// The discovery gateway against the fake web API: the context and its account digest, the
// favourites page's address rules and decoding, and an artist's bundle.
#include <string>
#include <vector>

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <gtest/gtest.h>

#include "LorvaneAsync/ManualClock.h"
#include "LorvaneAsyncQt/QtExecutor.h"
#include "LorvaneCore/access/MusicTokenRequestError.h"
#include "Lorvane/taste/AppleDiscoveryCatalog.h"
#include "Lorvane/taste/DiscoveryCatalogError.h"
#include "LorvaneCore/access/AccessFailureLog.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "Platform/music/WebMusicDataClient.h"
#include "Platform/music/WebMusicService.h"
#include "support/FakeAppleMusicAPI.h"
#include "support/RunOnEventLoop.h"

namespace lorvane::testing {
namespace apple_discovery_catalog_test {
namespace {

using Answer = FakeAppleMusicAPI::Answer;

// Account stub whose fields steer each call: a test changes them between calls and the next call
// reads the new values. A subscription is reported as active, so what varies is the authorization
// and the user token.
class TokenAccount final : public platform::MusicAccount {
public:
    platform::MusicAuthorizationStatus status = platform::MusicAuthorizationStatus::authorized;
    // Without a value, userToken fails instead of returning an empty string.
    std::optional<std::string> user = "music-user-token";
    // Turns the status into this after the storefront read.
    std::optional<platform::MusicAuthorizationStatus> afterStorefront;

    platform::MusicAuthorizationStatus authorizationStatus() const override { return status; }
    async::Task<platform::MusicAuthorizationStatus> requestAuthorization() override { co_return status; }
    async::Task<platform::MusicSubscription> currentSubscription() override { co_return platform::MusicSubscription{true}; }
    async::AsyncStream<platform::MusicSubscription> subscriptionUpdates() override {
        return async::AsyncStream<platform::MusicSubscription>::makeStream().first;
    }
    async::Task<std::string> currentCountryCode() override {
        // The change happens before the storefront is handed back, so a caller that checked the
        // status earlier holds an outdated answer. It also stays: status keeps the new value after
        // the call, and while afterStorefront is set each later storefront read writes it again.
        if (afterStorefront) status = *afterStorefront;
        co_return "gb";
    }
    async::Task<std::string> developerToken() override { co_return "developer"; }
    async::Task<std::string> userToken(std::string) override {
        // Thrown inside the coroutine body, so the error reaches whoever awaits the task rather
        // than the code that merely creates it.
        if (!user) throw MusicTokenRequestError(MusicTokenRequestError::Case::userTokenRequestFailed);
        co_return *user;
    }
};

// Builds one library entry by splicing text, with no JSON escaping, so ids and names must hold no
// quotes or backslashes. An empty favorite leaves the inFavorites key out, which is a different
// input from false. An empty catalog leaves out the whole relationships object.
std::string favoritesEntry(const std::string& id, std::optional<bool> favorite, std::string catalog,
                           std::string libraryName = "Library Name") {
    std::string attributes = R"({"name":")" + libraryName + R"(")";
    if (favorite) attributes += std::string(R"(,"inFavorites":)") + (*favorite ? "true" : "false");
    attributes += "}";
    std::string text = R"({"id":")" + id + R"(","type":"library-artists","attributes":)" + attributes;
    // The catalog text lands between the array brackets as it is. The closing characters end the
    // array, the catalog and the relationships; the entry's own brace follows in the return.
    if (!catalog.empty()) text += R"(,"relationships":{"catalog":{"data":[)" + catalog + "]}}";
    return text + "}";
}

// Without a name the attributes object is missing altogether, not just the name in it. That is the
// input for falling back to the library name.
std::string catalogEntry(const std::string& id, std::optional<std::string> name = "Catalog Name") {
    std::string text = R"({"id":")" + id + R"(","type":"artists")";
    if (name) text += R"(,"attributes":{"name":")" + *name + R"("})";
    return text + "}";
}

class AppleDiscoveryCatalogTest : public ::testing::Test {
protected:
    // Keeps a proxy set for the application or the system from taking requests meant for the fake
    // API.
    AppleDiscoveryCatalogTest() { manager.setProxy(QNetworkProxy::NoProxy); }

    std::string address(const std::string& pathAndQuery) const { return api.url(pathAndQuery).absoluteString(); }

    // The checked address of a link, or "invalidResponse".
    std::string checked(const std::string& link) {
        try {
            // A link that does not resolve gives "no URL", kept apart from "invalidResponse" so
            // that a row expecting a refusal cannot pass merely because its link was unreadable.
            const auto url = client.apiRoot().resolve(link);
            if (!url) return "no URL";
            const std::string text = catalog.favoritesURL(*url).absoluteString();
            const std::string root = client.apiRoot().url().absoluteString();
            // The root is cut off so that rows can state plain paths. An address outside the root
            // comes back whole and so cannot equal an expected path.
            return text.starts_with(root) ? text.substr(root.size()) : text;
        } catch (const DiscoveryCatalogError&) {
            return "invalidResponse";
        }
    }

    // Members are built in this order and destroyed in reverse, and later ones take earlier ones
    // as arguments: the client needs api.root(), the service needs music and traffic, and the
    // catalog needs the service. Moving one above what it takes would hand over an object not yet
    // constructed.
    async::QtExecutor executor;
    async::ManualClock networkClock;
    QNetworkAccessManager manager;
    FakeAppleMusicAPI api;
    // The client's user token differs from the account's "music-user-token", so the digest
    // expected by the context test can come only from the account.
    platform::WebMusicDataClient client{manager, networkClock, platform::MusicTokens("developer", "user"), api.root()};
    TokenAccount account;
    // The bundle test compares fetchedAt with this clock's reading after the call, which works
    // because the time stands still unless a test moves it.
    ManualWallClock wall{Date(700)};
    async::ManualClock trafficClock;
    AppleTraffic traffic{trafficClock, executor, importLogger(std::make_shared<RecordingLogSink>())};
    platform::WebMusicService music{client, account};
    MusicCatalogService service{music, account, traffic, wall, executor, std::nullopt, [] { return "en_GB"; }};
    AppleDiscoveryCatalog catalog{service, client, account, [] { return std::string("en_GB"); }, wall};
};

TEST_F(AppleDiscoveryCatalogTest, ContextDigestsTheUserTokenAndRequiresAccessAroundTheStorefront) {
    const auto context = runOnEventLoop(executor, catalog.context());
    EXPECT_EQ(context.account, AppleDiscoveryCatalog::accountDigest("music-user-token"));
    // A 256-bit digest written as hexadecimal takes 64 characters, in lower case as the next check
    // demands.
    EXPECT_EQ(context.account.size(), 64u);
    EXPECT_EQ(context.account.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(context.storefront, "gb");
    EXPECT_EQ(context.language, "en_GB");
    // The well-known SHA-256 result for "abc" pins the algorithm independently of the code: a
    // plain hash with nothing mixed in. A change here would give the same user a different account
    // value.
    EXPECT_EQ(AppleDiscoveryCatalog::accountDigest("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    // The status is still authorized when the call starts and turns to denied during the
    // storefront read, so only a check made after that read can refuse.
    account.afterStorefront = platform::MusicAuthorizationStatus::denied;
    EXPECT_THROW(runOnEventLoop(executor, catalog.context()), DiscoveryCatalogError);
    // The call above left the status at denied, so it is set afresh; an undecided authorization is
    // refused with the same error type as a denied one.
    account.status = platform::MusicAuthorizationStatus::notDetermined;
    EXPECT_THROW(runOnEventLoop(executor, catalog.context()), DiscoveryCatalogError);
    // Both the status and the later change are put back, leaving the missing user token as the one
    // cause of failure. It arrives as MusicTokenRequestError, not converted to the catalog's own
    // error.
    account.status = platform::MusicAuthorizationStatus::authorized;
    account.afterStorefront.reset();
    account.user.reset();
    EXPECT_THROW(runOnEventLoop(executor, catalog.context()), MusicTokenRequestError);
}

TEST_F(AppleDiscoveryCatalogTest, PageAddressesAreCheckedAndGetTheForcedQueryItems) {
    // Without a link the result is the first page, made of the bare path and the forced items.
    EXPECT_EQ(catalog.favoritesURL(std::nullopt).absoluteString(),
              address("/v1/me/library/artists?include=catalog&extend=inFavorites&limit=100"));
    struct Row {
        std::string link;
        std::string expected;
    };
    const std::string root = client.apiRoot().url().absoluteString();
    const Row rows[] = {
        {"/v1/me/library/artists?offset=100", "/v1/me/library/artists?offset=100&include=catalog&extend=inFavorites&limit=100"},
        {"/v1/me/library/artists?limit=25&offset=5", "/v1/me/library/artists?offset=5&include=catalog&extend=inFavorites&limit=100"},
        {"/v1/me/library/artists?include=a&include=b", "/v1/me/library/artists?include=catalog&extend=inFavorites&limit=100"},
        {"/v1/me/library/artists?l=en-GB", "/v1/me/library/artists?l=en-GB&include=catalog&extend=inFavorites&limit=100"},
        {"/v1/me/library/artists?sort=name", "invalidResponse"},
        {"/v1/me/library/songs?offset=100", "invalidResponse"},
        {"/v1/me/library/artists?offset=1#top", "invalidResponse"},
        {"https://api.music.apple.com/v1/me/library/artists?offset=1", "invalidResponse"},
        {"http://user@" + root.substr(7) + "/v1/me/library/artists", "invalidResponse"},
        {"http://127.0.0.1:1/v1/me/library/artists", "invalidResponse"},
    };
    for (const auto& row : rows) EXPECT_EQ(checked(row.link), row.expected) << row.link;
}

TEST_F(AppleDiscoveryCatalogTest, APageCountsItsEntriesAndKeepsTheUsableFavourites) {
    std::string entries;
    const auto add = [&](const std::string& entry) { entries += (entries.empty() ? "" : ",") + entry; };
    add(favoritesEntry("l.1", true, catalogEntry("101")));
    add(favoritesEntry("l.2", true, catalogEntry("102", std::nullopt)));           // the library name
    add(favoritesEntry("l.3", true, catalogEntry("10x")));                         // not a catalog id
    // All 129 characters are digits, so length alone rules this id out.
    add(favoritesEntry("l.4", true, catalogEntry(std::string(129, '1'))));         // too long
    add(favoritesEntry("l.5", false, catalogEntry("105")));                        // not a favourite
    add(favoritesEntry("l.6", std::nullopt, catalogEntry("106")));                 // no flag
    add(favoritesEntry("l.7", true, ""));                                          // no catalog
    add(favoritesEntry("l.8", true, catalogEntry("101")));                         // a repeat
    add(R"({"id":"l.9","type":"library-artists"})");                               // no attributes
    const std::string body = R"({"data":[)" + entries + R"(],"next":"/v1/me/library/artists?offset=100"})";
    // The route names only the path; the request it answers carries the forced query items as
    // well.
    api.route("/v1/me/library/artists", Answer::json(QByteArray::fromStdString(body)));

    const auto page = runOnEventLoop(executor, catalog.favoritePage(std::nullopt));
    ASSERT_EQ(api.requests().size(), 1u);
    EXPECT_EQ(api.requests()[0].target, "/v1/me/library/artists?include=catalog&extend=inFavorites&limit=100");
    // All nine entries count as scanned, even l.9 without attributes. Seven carry the flag, true
    // or false, which leaves out l.6 and l.9. Six of those are true, since l.5 is false.
    EXPECT_EQ(page.scanned, 9);
    EXPECT_EQ(page.favoriteFlags, 7);
    EXPECT_EQ(page.markedFavorites, 6);
    std::vector<std::string> ids;
    for (const auto& artist : page.artists) ids.push_back(artist.id.rawValue + " " + artist.title);
    // Of the six marked favourites, l.3, l.4 and l.7 lack a usable catalog id and drop out without
    // failing the page. The repeated 101 stays, so a caller that needs distinct artists must
    // remove repeats itself.
    EXPECT_EQ(ids, (std::vector<std::string>{"101 Catalog Name", "102 Library Name", "101 Catalog Name"}));
    // The next link is already resolved and carries the forced items, so it is an address
    // favoritesURL accepts.
    EXPECT_EQ(page.next->absoluteString(),
              address("/v1/me/library/artists?offset=100&include=catalog&extend=inFavorites&limit=100"));
}

// Unlike the unusable entries above, which are skipped, a break in the page's structure or a
// refused next link fails the call, and no partial page comes back.
TEST_F(AppleDiscoveryCatalogTest, AMalformedPageFailsWhole) {
    struct Row {
        const char* name;
        std::string body;
    };
    // Each row breaks one thing. The last has a valid empty data array, so its next link is the
    // cause of the failure.
    const Row rows[] = {
        {"an entry without type", R"({"data":[{"id":"l.1"}]})"},
        {"a catalog without data", R"({"data":[{"id":"l.1","type":"library-artists","relationships":{"catalog":{}}}]})"},
        {"no data", R"({"next":"x"})"},
        {"a next link elsewhere", R"({"data":[],"next":"/v1/me/library/songs"})"},
    };
    for (const auto& row : rows) {
        api.route("/v1/me/library/artists", Answer::json(QByteArray::fromStdString(row.body)));
        // Any std::exception will do: what is fixed here is that the page fails, not which error
        // type reports it.
        EXPECT_THROW(runOnEventLoop(executor, catalog.favoritePage(std::nullopt)), std::exception) << row.name;
    }
    // A next link kept from an earlier run is checked like any other.
    EXPECT_THROW(catalog.favoritesURL(*URL::make("https://elsewhere.example/v1/me/library/artists")),
                 DiscoveryCatalogError);
}

TEST_F(AppleDiscoveryCatalogTest, ABundleTakesReleasesOncePlaylistsAndTwoSimilarArtists) {
    // The %s marks are plain placeholders filled by albumOf, not a printf format.
    const std::string album = R"({"id":"A%s","type":"albums","attributes":{"name":"Album %s","artistName":"X","releaseDate":"2024-05-17","playParams":{"id":"A%s"}}})";
    const auto albumOf = [&](const std::string& id, bool playable = true) {
        std::string text = album;
        // Searches from the start after each replacement until no mark is left, so an id that
        // itself contained "%s" would loop forever.
        for (auto at = text.find("%s"); at != std::string::npos; at = text.find("%s")) text.replace(at, 2, id);
        // Must follow the replacement, because the text searched for holds the finished id: for
        // "2" it removes ,"playParams":{"id":"A2"} and leaves the braces balanced.
        if (!playable) text.replace(text.find(R"(,"playParams":{"id":"A)" + id + R"("})"), std::string(R"(,"playParams":{"id":"A)" + id + R"("})").size(), "");
        return text;
    };
    // Album 1 appears both under albums and as the latest release, to show that it is taken once.
    // The featured-playlists view is left out, which the decoding must tolerate.
    const std::string body = R"({"data":[{"id":"42","type":"artists","attributes":{"name":"Artist 42"},)"
                             R"("relationships":{"albums":{"data":[)" + albumOf("1") + "," + albumOf("2", false) + R"(]},)"
                             R"("playlists":{"data":[{"id":"pl.1","type":"playlists","attributes":{"name":"List","curatorName":"Curator","lastModifiedDate":"2024-06-01T10:00:00Z","playParams":{}}}]}},)"
                             R"("views":{"latest-release":{"data":[)" + albumOf("1") + R"(]},"singles":{"data":[)" + albumOf("3") + R"(]},)"
                             R"("similar-artists":{"data":[{"id":"7","type":"artists","attributes":{"name":"Seven"}},{"id":"8","type":"artists"},{"id":"9","type":"artists"}]}}}]})";
    // The "gb" in the path is the storefront the account stub reports.
    api.route("/v1/catalog/gb/artists", Answer::json(QByteArray::fromStdString(body)));
    const auto bundle = runOnEventLoop(executor, catalog.artistBundle("42"));
    // One request for the one artist with its six relationships.
    ASSERT_EQ(api.requests().size(), 1u);
    EXPECT_EQ(api.requests()[0].target,
              "/v1/catalog/gb/artists?ids=42&include=albums,playlists&views=latest-release,singles,featured-playlists,"
              "similar-artists");
    EXPECT_EQ(bundle.artist.id, (ResourceID{"42", ResourceKind::artist, ResourceOrigin::catalog}));
    std::vector<std::string> items;
    for (const auto& item : bundle.items) items.push_back(item.resource.id.rawValue + (item.playable ? "" : " unplayable"));
    // Albums come first, then singles, then playlists. A2 is kept but marked unplayable for want
    // of playParams, while the playlist's empty playParams object is enough to make it playable.
    EXPECT_EQ(items, (std::vector<std::string>{"A1", "A2 unplayable", "A3", "pl.1"}));
    // A date without a time is read as midnight UTC: 2024-05-17 is day 19860 since 1970, times
    // 86400 seconds.
    EXPECT_EQ(bundle.items[0].contentDate, Date::fromTimeIntervalSince1970(1'715'904'000));
    EXPECT_EQ(bundle.items[3].resource.id.kind, ResourceKind::playlist);
    EXPECT_EQ(bundle.items[3].resource.subtitle, "Curator");
    // A playlist's date is its last modification: midnight UTC on 2024-06-01 is 1717200000, plus
    // 36000 seconds for ten o'clock.
    EXPECT_EQ(bundle.items[3].contentDate, Date::fromTimeIntervalSince1970(1'717'236'000));
    // Three similar artists are offered and two kept. Missing attributes do not exclude one, since
    // only the first of the three has any.
    EXPECT_EQ(bundle.related.size(), 2u);
    EXPECT_EQ(bundle.related[0].title, "Seven");
    EXPECT_EQ(bundle.fetchedAt, wall.now());

    // An id that is not a catalog artist's: no request at all.
    const auto before = api.requests().size();
    // The id starts with a digit, so a check of the first character alone would let it through.
    EXPECT_THROW(runOnEventLoop(executor, catalog.artistBundle("4a")), DiscoveryCatalogError);
    EXPECT_EQ(api.requests().size(), before);
    // An artist the catalog does not know.
    api.route("/v1/catalog/gb/artists", Answer::json(R"({"data":[]})"));
    // An empty data array is a well-formed answer, yet it gives an error rather than a bundle
    // without an artist.
    EXPECT_THROW(runOnEventLoop(executor, catalog.artistBundle("43")), DiscoveryCatalogError);
}

}  // namespace
}  // namespace apple_discovery_catalog_test
}  // namespace lorvane::testing
