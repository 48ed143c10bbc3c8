// The accounts' tokens: the configured ones, a clear token error when one is missing, the demo
// account's fixed pair; and the demo data client's ratings kept in memory.
#include <string>

#include <QNetworkAccessManager>
#include <gtest/gtest.h>

#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneAsyncQt/QtExecutor.h"
#include "LorvaneCore/access/MusicDataRequestError.h"
#include "LorvaneCore/access/MusicTokenRequestError.h"
#include "LorvaneCore/foundation/URLError.h"
#include "Platform/music/DemoMusicAccount.h"
#include "Platform/music/DemoMusicDataClient.h"
#include "Platform/music/WebMusicAccount.h"
#include "Platform/music/WebMusicDataClient.h"
#include "support/RunOnEventLoop.h"

namespace lorvane::platform {
namespace music_account_tokens_test {
namespace {

using testing::runOnEventLoop;

// Reads both tokens of an account through its coroutines and turns the outcome into one string, so
// that a success and a token error can be compared in the same way. The developer token is awaited
// first because the user token is asked for with it; when the first throws, the second is not
// asked for. The web account is run with each token missing in turn and the demo account with its
// fixed pair, while the demo data client is driven by rating requests whose effect is read from
// its catalog.
std::string tokensOf(async::Executor& executor, MusicAccount& account) {
    auto read = [&]() -> async::Task<std::string> {
        try {
            std::string developer = co_await account.developerToken();
            std::string user = co_await account.userToken(developer);
            co_return developer + "|" + user;
        } catch (const MusicTokenRequestError& error) {
            co_return std::string(rawValue(error.errorCase()));
        }
    };
    return runOnEventLoop(executor, read);
}

TEST(MusicAccountTokens, AnswerTheConfiguredTokensOrSayWhichIsMissing) {
    async::QtExecutor executor;
    async::ManualClock clock;
    QNetworkAccessManager manager;
    struct Row {
        std::optional<std::string> developer;
        std::optional<std::string> user;
        std::string expected;
    };
    const Row rows[] = {
        {"dev", "user", "dev|user"},
        {std::nullopt, "user", "developerTokenRequestFailed"},
        {"dev", std::nullopt, "userTokenRequestFailed"},
    };
    for (const auto& row : rows) {
        // The account is built over the client, so the client is declared first and is destroyed
        // last.
        WebMusicDataClient client(manager, clock, MusicTokens(row.developer, row.user));
        WebMusicAccount account(MusicTokens(row.developer, row.user), client);
        EXPECT_EQ(tokensOf(executor, account), row.expected);
    }
    DemoMusicAccount demo;
    EXPECT_EQ(tokensOf(executor, demo), "lorvane-demo-developer-token|lorvane-demo-music-user-token");
}

TEST(MusicAccountTokens, TheDemoDataClientKeepsTheRatedValueInMemory) {
    async::QtExecutor executor;
    DemoMusicDataClient client;
    // Resolves the path against the client's own root, runs the request to its end and gives only
    // the status; an error of the client leaves this call as an exception.
    const auto send = [&](std::string method, std::string path, std::optional<std::string> body) {
        MusicDataRequest request(*client.apiRoot().resolve(path));
        request.method = std::move(method);
        if (body) request.setJSONBody(*body);
        // The coroutine reads its captures from the lambda object, so the lambda stays in a named
        // local until the loop is done.
        auto task = [&client, request]() -> async::Task<int> { co_return (co_await client.response(request)).status; };
        return runOnEventLoop(executor, task);
    };
    EXPECT_EQ(send("PUT", "/v1/me/ratings/songs/1", R"({"type":"rating","attributes":{"value":1}})"), 200);
    EXPECT_EQ(send("PUT", "/v1/me/ratings/library-songs/i.2", R"({"type":"rating","attributes":{"value":-1}})"), 200);
    // A rating is kept under the last two parts of the path, the kind and the id, so
    // /v1/me/ratings/songs/1 becomes songs/1.
    EXPECT_EQ(client.catalog().ratings, (std::map<std::string, int>{{"library-songs/i.2", -1}, {"songs/1", 1}}));
    EXPECT_EQ(send("DELETE", "/v1/me/ratings/songs/1", std::nullopt), 204);
    EXPECT_EQ(client.catalog().ratings, (std::map<std::string, int>{{"library-songs/i.2", -1}}));
    // A body that cannot be read throws instead of answering with a status.
    EXPECT_THROW(send("PUT", "/v1/me/ratings/songs/1", "not json"), MusicDataRequestError);
}

}  // namespace
}  // namespace music_account_tokens_test
}  // namespace lorvane::platform
