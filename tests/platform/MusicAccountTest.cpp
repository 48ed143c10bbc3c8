// The two accounts: the configured one follows its tokens and reads the storefront from the web
// API; the demo one is always authorized. The demo data client answers nothing.
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <gtest/gtest.h>

#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneAsyncQt/QtExecutor.h"
#include "LorvaneCore/access/MusicDataRequestError.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/URLError.h"
#include "Platform/music/DemoMusicAccount.h"
#include "Platform/music/DemoMusicDataClient.h"
#include "Platform/music/WebMusicAccount.h"
#include "Platform/music/WebMusicDataClient.h"
#include "support/FakeAppleMusicAPI.h"
#include "support/RunOnEventLoop.h"

namespace lorvane::platform {
namespace music_account_test {
namespace {

using testing::FakeAppleMusicAPI;
using Answer = FakeAppleMusicAPI::Answer;
using testing::runOnEventLoop;
using Status = MusicAuthorizationStatus;

// The fixture's tests put a WebMusicAccount on top of a WebMusicDataClient whose root is the fake
// API, so a storefront read travels as a request that the fake answers and records. Each test sets
// its routes first, then runs a coroutine to its end with runOnEventLoop and looks at the result
// or at the recorded requests. The demo test uses no fixture and steps its coroutine on a manual
// executor.
const QByteArray storefront = R"({"data":[{"id":"gb","type":"storefronts","attributes":{"name":"United Kingdom"}}]})";

class MusicAccountTest : public ::testing::Test {
protected:
    // Requests must go straight to the fake API, whatever proxy the machine or application has
    // set.
    MusicAccountTest() { manager.setProxy(QNetworkProxy::NoProxy); }

    async::QtExecutor executor;
    async::ManualClock clock;
    QNetworkAccessManager manager;
    FakeAppleMusicAPI api;
};

TEST_F(MusicAccountTest, AuthorizationFollowsTheTokensAndCannotBeGrantedWithoutThem) {
    struct Case {
        const char* name;
        MusicTokens tokens;
        Status before;
        Status afterRequest;
    };
    // A developer token alone is not enough: without the user token the status starts as
    // notDetermined, and asking turns it into denied.
    const std::vector<Case> cases = {
        {"both tokens", MusicTokens("dev", "user"), Status::authorized, Status::authorized},
        {"no user token", MusicTokens("dev", std::nullopt), Status::notDetermined, Status::denied},
        {"no tokens", MusicTokens(), Status::notDetermined, Status::denied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebMusicDataClient client(manager, clock, c.tokens, api.root());
        WebMusicAccount account(c.tokens, client);
        EXPECT_EQ(account.authorizationStatus(), c.before);
        // The coroutine reaches its captures through the lambda object, so the lambda is a named
        // local that lives until the run has ended.
        auto request = [&]() -> async::Task<Status> { co_return co_await account.requestAuthorization(); };
        EXPECT_EQ(runOnEventLoop(executor, request), c.afterRequest);
        // The account keeps the outcome of the request, so denied replaces notDetermined for later
        // readers too.
        EXPECT_EQ(account.authorizationStatus(), c.afterRequest);
    }
}

TEST_F(MusicAccountTest, TheSubscriptionAndCountryComeFromTheUsersStorefront) {
    api.route("/v1/me/storefront", Answer::json(storefront));
    const MusicTokens tokens("dev", "user");
    WebMusicDataClient client(manager, clock, tokens, api.root());
    WebMusicAccount account(tokens, client);

    auto read = [&]() -> async::Task<std::pair<bool, std::string>> {
        const MusicSubscription subscription = co_await account.currentSubscription();
        std::string country = co_await account.currentCountryCode();
        co_return std::pair{subscription.canPlayCatalogContent, std::move(country)};
    };
    // The country code is the id of the first storefront in the answer, "gb", and not its name.
    EXPECT_EQ(runOnEventLoop(executor, read), std::pair(true, std::string("gb")));
    ASSERT_EQ(api.requests().size(), 1u);  // the country came along with the subscription
    EXPECT_EQ(api.requests()[0].header("Music-User-Token"), "user");
}

TEST_F(MusicAccountTest, TheSubscriptionReadPassesItsFailureOn) {
    const MusicTokens tokens("dev", "user");
    WebMusicDataClient client(manager, clock, tokens, api.root());
    WebMusicAccount account(tokens, client);
    auto canPlay = [&]() -> async::Task<bool> { co_return (co_await account.currentSubscription()).canPlayCatalogContent; };

    api.route("/v1/me/storefront", Answer::refusal(403, "40300", "Forbidden"));
    EXPECT_THROW(runOnEventLoop(executor, canPlay), MusicDataRequestError);
    // The same path now gives well-formed JSON with an empty list. With no storefront to read, the
    // call throws a decoding error instead of reporting that playback is unavailable. It also
    // shows that the earlier refusal was not kept as the answer.
    api.route("/v1/me/storefront", Answer::json(R"({"data":[]})"));
    EXPECT_THROW(runOnEventLoop(executor, canPlay), json::DecodingError);

    // This account has no tokens although its client does, so the account's own tokens decide the
    // result.
    WebMusicAccount unauthorized(MusicTokens(), client);
    auto unauthorizedCanPlay = [&]() -> async::Task<bool> {
        co_return (co_await unauthorized.currentSubscription()).canPlayCatalogContent;
    };
    // The two reads above were already recorded, so the check is that the count does not grow. A
    // request would also meet the empty list still routed and throw instead of giving false.
    const std::size_t asked = api.requests().size();
    EXPECT_FALSE(runOnEventLoop(executor, unauthorizedCanPlay));
    EXPECT_EQ(api.requests().size(), asked);
}

TEST(DemoMusicAccountTest, IsAuthorizedAbleToPlayInTheUSStorefrontAndItsWebAPIRefusesUnknownPaths) {
    async::ManualExecutor executor;
    DemoMusicAccount account;
    DemoMusicDataClient client;
    EXPECT_EQ(account.authorizationStatus(), Status::authorized);

    // Stays empty if the client does not throw, which makes the comparison with 404 fail.
    std::optional<std::int64_t> dataFailure;
    auto read = [&]() -> async::Task<std::tuple<Status, bool, std::string>> {
        const Status status = co_await account.requestAuthorization();
        const bool canPlay = (co_await account.currentSubscription()).canPlayCatalogContent;
        std::string country = co_await account.currentCountryCode();
        // Caught inside the coroutine, so the three account values are still returned and can be
        // checked together with the failure.
        try {
            co_await client.response(MusicDataRequest(*client.apiRoot().resolve("/v1/catalog/us/songs/1")));
        } catch (const MusicDataRequestError& error) {
            dataFailure = error.status();
        }
        co_return std::tuple{status, canPlay, std::move(country)};
    };
    auto handle = async::spawn(executor, read);
    // The spawned coroutine advances only while the executor is run. Had it been left waiting for
    // something else, the assertion below would stop the test before get().
    executor.runUntilIdle();
    ASSERT_TRUE(handle.isFinished());
    EXPECT_EQ(handle.get(), std::tuple(Status::authorized, true, std::string("us")));
    EXPECT_EQ(dataFailure, 404);
}

}  // namespace
}  // namespace music_account_test
}  // namespace lorvane::platform
