// The web data client against the fake web API: tokens sent, answers and refusals read, bodies
// bounded, silence timed on a manual clock, and cancellation giving the request up.
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneAsyncQt/QtExecutor.h"
#include "LorvaneCore/access/MusicDataRequestError.h"
#include "LorvaneCore/access/MusicTokenRequestError.h"
#include "LorvaneCore/foundation/URLError.h"
#include "Platform/music/WebMusicDataClient.h"
#include "support/FakeAppleMusicAPI.h"
#include "support/RunOnEventLoop.h"

namespace lorvane::platform {
namespace web_music_data_client_test {
namespace {

using namespace std::chrono_literals;
using testing::FakeAppleMusicAPI;
using Answer = FakeAppleMusicAPI::Answer;
using testing::runOnEventLoop;
using testing::spinUntil;

// A reply that ends as Qt ends one whose connection closed mid-body in an unlucky order: finished,
// no error, fewer bytes than its header announced.
class ShortReply final : public QNetworkReply {
public:
    // Fills in all that a caller can read from a reply, then ends it from a zero timer. The
    // signals must not be sent from in here: whoever made the request gets the pointer, and can
    // connect to it, only after createRequest has returned.
    ShortReply(const QNetworkRequest& request, QByteArray body, QByteArray announced, QByteArray encoding)
        : body_(std::move(body)) {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
        setRawHeader("Content-Type", "application/json");
        // Set as given and not worked out from the body, since the gap between the two is what the
        // tests are about.
        setRawHeader("Content-Length", announced);
        if (!encoding.isEmpty()) setRawHeader("Content-Encoding", encoding);
        // Unbuffered, so QIODevice does not read ahead into a buffer of its own and the position
        // kept here tells what the reader has taken.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        // Tied to this object, so the timer does not fire into a reply that has already been
        // deleted.
        QTimer::singleShot(0, this, [this] {
            emit metaDataChanged();
            emit readyRead();
            // The flag has to be set before the signal, so that a handler of finished sees the
            // reply as finished.
            setFinished(true);
            emit finished();
        });
    }
    // QNetworkReply demands this method; there is no transfer behind this reply that could be
    // stopped.
    void abort() override {}
    // What is left of the body, plus anything the base class holds.
    qint64 bytesAvailable() const override { return qint64(body_.size()) - read_ + QIODevice::bytesAvailable(); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maximum) override {
        // Gives no more than what is left and moves the position on: with 20 bytes held, a read of
        // 16 gives 16 and the next one 4.
        const qint64 count = std::min(maximum, qint64(body_.size()) - read_);
        std::copy_n(body_.constData() + read_, count, data);
        read_ += count;
        return count;
    }

private:
    QByteArray body_;
    qint64 read_ = 0;
};

// Answers every request, whatever its operation or address, with a ShortReply made from the three
// fields as they stand at that moment. A test therefore sets them before each request.
class ShortAnsweringManager final : public QNetworkAccessManager {
public:
    QByteArray body;
    QByteArray announced;
    QByteArray encoding;

protected:
    QNetworkReply* createRequest(Operation, const QNetworkRequest& request, QIODevice*) override {
        // The reply has no parent here; as with Qt's own manager, whoever sent the request has to
        // delete it.
        return new ShortReply(request, body, announced, encoding);
    }
};

class WebMusicDataClientTest : public ::testing::Test {
protected:
    // The fake API is on this machine, so a proxy set for the system must not come between.
    WebMusicDataClientTest() { manager.setProxy(QNetworkProxy::NoProxy); }

    MusicDataRequest request(std::string_view pathAndQuery) const { return MusicDataRequest(api.url(pathAndQuery)); }

    // Gives a callable that starts the request, through the fixture's client unless another is
    // named. The coroutine reads target and request from the callable, so the callable must live
    // until the task has ended, and so must the client.
    auto responseTask(MusicDataRequest request, MusicDataClient* through = nullptr) {
        MusicDataClient* target = through != nullptr ? through : &client;
        return [target, request]() -> async::Task<MusicDataResponse> { co_return co_await target->response(request); };
    }

    MusicDataResponse fetch(MusicDataRequest request) { return runOnEventLoop(executor, responseTask(request)); }

    // The error the request ends with; fails the test when it ends otherwise.
    template <class E>
    std::optional<E> failure(MusicDataRequest request, MusicDataClient* through = nullptr) {
        try {
            runOnEventLoop(executor, responseTask(std::move(request), through));
            // This marks the test as failed but does not leave it. The caller gets nullopt and has
            // to check for it before using the error.
            ADD_FAILURE() << "the request succeeded";
        } catch (const E& error) {
            // The wanted type is caught before the general one; any other standard exception
            // becomes a test failure with its text instead of ending the test from outside.
            return error;
        } catch (const std::exception& error) {
            ADD_FAILURE() << "unexpected error: " << error.what();
        }
        return std::nullopt;
    }

    async::QtExecutor executor;
    async::ManualClock clock;
    QNetworkAccessManager manager;
    FakeAppleMusicAPI api;
    // The client takes the manager, the clock and the API's root, so it is declared after them and
    // goes away first.
    WebMusicDataClient client{manager, clock, MusicTokens("developer-token", "user-token"), api.root()};
};

TEST_F(WebMusicDataClientTest, AnAnswerGivesBodyStatusAndHeadersAndTheRequestCarriesBothTokens) {
    const QByteArray page = R"({"data":[{"id":"i.1","type":"library-songs"}],"next":"/v1/me/library/songs?offset=100"})";
    // The route names only the path, while the request below adds a query; the recorded target
    // shows that the query was sent unchanged.
    api.route("/v1/me/library/songs", Answer::json(page).withHeader("X-Rate-Window", "3600"));

    const MusicDataResponse answer = fetch(request("/v1/me/library/songs?limit=100&include=catalog"));

    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.data, page.toStdString());
    // Header names are found whatever their case: the server wrote X-Rate-Window and it is looked
    // up in small letters.
    EXPECT_EQ(answer.headers.value("x-rate-window"), "3600");
    EXPECT_EQ(answer.headers.value("CONTENT-TYPE"), "application/json");
    ASSERT_EQ(api.requests().size(), 1u);
    const FakeAppleMusicAPI::Request& sent = api.requests().front();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.target, "/v1/me/library/songs?limit=100&include=catalog");
    EXPECT_EQ(sent.header("Authorization"), "Bearer developer-token");
    EXPECT_EQ(sent.header("Music-User-Token"), "user-token");
}

TEST_F(WebMusicDataClientTest, WritesSendTheirMethodAndJSONBody) {
    // One route answers both methods, so the recorded requests are what tells the PUT from the
    // DELETE. An empty 204 counts as a success.
    api.route("/v1/me/ratings/songs/1440818839", Answer::json("", 204));
    MusicDataRequest like = request("/v1/me/ratings/songs/1440818839");
    like.method = "PUT";
    like.setJSONBody(R"({"type":"rating","attributes":{"value":1}})");
    MusicDataRequest takeBack = request("/v1/me/ratings/songs/1440818839");
    takeBack.method = "DELETE";

    EXPECT_EQ(fetch(like).status, 204);
    EXPECT_EQ(fetch(takeBack).status, 204);

    ASSERT_EQ(api.requests().size(), 2u);
    EXPECT_EQ(api.requests()[0].method, "PUT");
    EXPECT_EQ(api.requests()[0].header("Content-Type"), "application/json");
    EXPECT_EQ(api.requests()[0].body, R"({"type":"rating","attributes":{"value":1}})");
    EXPECT_EQ(api.requests()[1].method, "DELETE");
    // The content type comes with a body: the DELETE has none and so sends no such header, but it
    // still carries the user's token.
    EXPECT_EQ(api.requests()[1].header("Content-Type"), std::nullopt);
    EXPECT_TRUE(api.requests()[1].body.isEmpty());
    EXPECT_EQ(api.requests()[1].header("Music-User-Token"), "user-token");
}

TEST_F(WebMusicDataClientTest, EveryStatusOutsideTwoHundredsIsARefusalWithWhatTheAnswerTells) {
    struct Case {
        const char* name;
        Answer answer;
        std::int64_t status;
        std::int64_t code;
        std::string title;
        std::optional<std::string> retryAfter;
    };
    // The code is sent as text and read as a number, so "40400" becomes 40400. A code that is no
    // number gives 0 while the title beside it is kept, and a body that cannot be read gives 0 and
    // an empty title. The 304 shows that redirects and the like are refusals too.
    const std::vector<Case> cases = {
        {"429 with Retry-After", Answer::tooManyRequests("120"), 429, 42900, "Too Many Requests", "120"},
        {"429 without", Answer::tooManyRequests(), 429, 42900, "Too Many Requests", std::nullopt},
        {"503", Answer::serverError(503), 503, 50300, "Service Unavailable", std::nullopt},
        {"404 errors body", Answer::refusal(404, "40400", "Resource Not Found"), 404, 40400, "Resource Not Found",
         std::nullopt},
        {"body that is no JSON", Answer::json("<html>busy</html>", 500), 500, 0, "", std::nullopt},
        {"code that is no number", Answer::json(R"({"errors":[{"code":"BAD","title":"Odd"}]})", 400), 400, 0, "Odd",
         std::nullopt},
        {"redirect left unfollowed", Answer::json("", 304), 304, 0, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each turn sets a new answer for the same path, so the rows must run one after the other.
        api.route("/v1/catalog/us/songs/1", c.answer);
        const std::optional<MusicDataRequestError> error = failure<MusicDataRequestError>(request("/v1/catalog/us/songs/1"));
        // The error is read below, so a row that gave none must stop here.
        ASSERT_TRUE(error);
        EXPECT_EQ(error->status(), c.status);
        EXPECT_EQ(error->apiCode(), c.code);
        EXPECT_EQ(error->title(), c.title);
        EXPECT_EQ(error->retryAfter(), c.retryAfter);
    }
}

TEST_F(WebMusicDataClientTest, ABodyPastTheBoundIsRefusedWithoutWaitingForTheRest) {
    struct Case {
        const char* name;
        Answer answer;
    };
    // Both answers stay open after their first bytes: a client that read on would never end.
    const std::vector<Case> cases = {
        {"length announced past the bound", Answer::stalling(QByteArray(512, 'x'), 10'000'000)},
        {"no length, bytes past the bound", Answer::unannounced(QByteArray(4096, 'x'))},
    };
    // The fake's count runs on over both rows, so the first waits for 1 and the second for 2.
    int closed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        api.route("/v1/me/library/playlists", c.answer);
        MusicDataRequest bounded = request("/v1/me/library/playlists");
        // The first answer has sent only 512 bytes, below this bound, so its announced 10,000,000
        // must be enough to refuse it. The second announces nothing and is refused for the 4096
        // bytes that came.
        bounded.maximumBytes = 1024;
        const std::optional<URLError> error = failure<URLError>(bounded);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->errorCase(), URLError::Case::dataLengthExceedsMaximum);
        ++closed;
        // The client has to close the connection itself. The server notices this only some time
        // later, so the test waits for it.
        EXPECT_TRUE(spinUntil([&] { return api.closedByClientCount() == closed; }));
    }

    api.route("/v1/me/library/playlists", Answer::json(QByteArray(1024, ' ') + "{}"));
    MusicDataRequest bounded = request("/v1/me/library/playlists");
    // 1024 spaces and the two braces make 1026.
    bounded.maximumBytes = 1026;
    EXPECT_EQ(fetch(bounded).data.size(), 1026u);  // exactly at the bound is fine
}

TEST_F(WebMusicDataClientTest, AnAnswerCutShortIsALostConnection) {
    // Only 20 of the 5000 bytes announced are sent. The part that came must not be handed out as
    // an answer.
    api.route("/v1/me/library/songs", Answer::truncated(R"({"data":[{"id":"i.1")", 5000));
    const std::optional<URLError> error = failure<URLError>(request("/v1/me/library/songs"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCase(), URLError::Case::networkConnectionLost);
}

TEST_F(WebMusicDataClientTest, AnAnswerFinishedShortOfItsAnnouncedLengthIsALostConnection) {
    struct Case {
        const char* name;
        QByteArray announced;
        QByteArray encoding;
        // Whether the body must be accepted as complete.
        bool whole;
    };
    const QByteArray body = R"({"data":[{"id":"i.1")";
    // A plain body is measured against its announced length, so 20 bytes of 5000 are a loss, and
    // identity means plain as well. With gzip the length counts the packed bytes while Qt hands
    // out the unpacked ones, so 20 bytes against an announced 5 say nothing about a loss.
    const std::vector<Case> cases = {
        {"short of its length", "5000", "", false},
        {"short of its length, said to be plain", "5000", "identity", false},
        {"exactly its length", QByteArray::number(body.size()), "", true},
        {"compressed, so announced by its packed size", "5", "gzip", true},
    };
    ShortAnsweringManager shortAnswers;
    // Keeps a reference to the manager above, which is why that one is declared first.
    WebMusicDataClient through(shortAnswers, clock, MusicTokens("developer-token", "user-token"), api.root());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager reads these when the request is made, so they are set before either branch
        // sends one.
        shortAnswers.body = body;
        shortAnswers.announced = c.announced;
        shortAnswers.encoding = c.encoding;
        if (c.whole) {
            const MusicDataResponse response =
                runOnEventLoop(executor, responseTask(request("/v1/me/library/songs"), &through));
            EXPECT_EQ(response.data, body.toStdString());
            continue;
        }
        const std::optional<URLError> error = failure<URLError>(request("/v1/me/library/songs"), &through);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->errorCase(), URLError::Case::networkConnectionLost);
    }
}

TEST_F(WebMusicDataClientTest, SilenceLongerThanTheTimeOutFailsOnTheClock) {
    api.route("/v1/me/library/songs", Answer::json("{}").holding());
    MusicDataRequest slow = request("/v1/me/library/songs");
    slow.timeout = 10s;
    auto handle = async::spawn(executor, responseTask(slow));
    // Both must hold before the clock moves: the server has the request, and the time-out watch is
    // asleep on the clock. Time that passes before the watch sleeps would not count for it.
    ASSERT_TRUE(spinUntil([&] { return api.heldCount() == 1 && clock.sleeperCount() == 1; }));

    // Nine of the ten seconds pass. The events are then processed, so that a time-out that came
    // too early would show.
    clock.advance(9s);
    QCoreApplication::processEvents();
    EXPECT_FALSE(handle.isFinished());
    // Nine and one make ten, so the limit itself is already enough to end the request.
    clock.advance(1s);
    ASSERT_TRUE(spinUntil([&] { return handle.isFinished(); }));

    try {
        handle.get();
        ADD_FAILURE() << "the request did not time out";
    } catch (const URLError& error) {
        EXPECT_EQ(error.errorCase(), URLError::Case::timedOut);
    }
    // The time-out must also drop the connection and leave no watch asleep, not just report the
    // error.
    EXPECT_TRUE(spinUntil([&] { return api.closedByClientCount() == 1; }));
    EXPECT_EQ(clock.sleeperCount(), 0u);
}

TEST_F(WebMusicDataClientTest, CancellingTheAwaitingTaskGivesTheRequestUp) {
    api.route("/v1/me/library/songs", Answer::json("{}").holding());
    auto handle = async::spawn(executor, responseTask(request("/v1/me/library/songs")));
    // Cancels only once the server holds the request, so that a running transfer is given up and
    // not one that never started.
    ASSERT_TRUE(spinUntil([&] { return api.heldCount() == 1; }));

    handle.cancel();
    ASSERT_TRUE(spinUntil([&] { return handle.isFinished(); }));
    // A cancelled task ends with the async library's own error, not with a URLError.
    EXPECT_THROW(handle.get(), async::CancellationError);
    EXPECT_TRUE(spinUntil([&] { return api.closedByClientCount() == 1; }));
    EXPECT_EQ(clock.sleeperCount(), 0u);  // the time-out watch ended with it
}

TEST_F(WebMusicDataClientTest, ARequestWhoseManagerGoesAwayEndsInsteadOfWaitingForever) {
    // Made apart from the fixture's manager, so that it can be destroyed while a request is open.
    auto shortLived = std::make_unique<QNetworkAccessManager>();
    shortLived->setProxy(QNetworkProxy::NoProxy);
    WebMusicDataClient doomed(*shortLived, clock, MusicTokens("developer-token", "user-token"), api.root());
    api.route("/v1/me/library/songs", Answer::json("{}").holding());
    auto handle = async::spawn(executor, responseTask(request("/v1/me/library/songs"), &doomed));
    ASSERT_TRUE(spinUntil([&] { return api.heldCount() == 1; }));

    // Qt deletes the open reply along with its manager, so no answer can follow. From here on the
    // client refers to a manager that is gone and must not be asked again.
    shortLived.reset();
    ASSERT_TRUE(spinUntil([&] { return handle.isFinished(); }));
    try {
        handle.get();
        ADD_FAILURE() << "the request succeeded";
    } catch (const URLError& error) {
        // The awaiting task was not cancelled itself, so it gets a URLError here and not a
        // CancellationError.
        EXPECT_EQ(error.errorCase(), URLError::Case::cancelled);
    }
}

TEST_F(WebMusicDataClientTest, MissingTokensAndForeignAddressesFailBeforeAnyRequest) {
    // Each client lacks one token and has the other, so each error can only stem from the missing
    // one.
    WebMusicDataClient noDeveloper(manager, clock, MusicTokens(std::nullopt, "user-token"), api.root());
    WebMusicDataClient noUser(manager, clock, MusicTokens("developer-token", std::nullopt), api.root());
    using Token = MusicTokenRequestError::Case;

    EXPECT_EQ(failure<MusicTokenRequestError>(request("/v1/me/storefront"), &noDeveloper)->errorCase(),
              Token::developerTokenRequestFailed);
    EXPECT_EQ(failure<MusicTokenRequestError>(request("/v1/me/storefront"), &noUser)->errorCase(),
              Token::userTokenRequestFailed);

    // The local names without the fake's port, or with another scheme, are refused just as a
    // different host is, so the tokens go out to the client's own root only.
    for (const char* foreign : {"https://api.music.apple.com/v1/me/storefront", "http://localhost/v1/me/storefront",
                                "https://127.0.0.1/v1/me/storefront"}) {
        SCOPED_TRACE(foreign);
        EXPECT_EQ(failure<URLError>(MusicDataRequest(*URL::make(foreign)))->errorCase(), URLError::Case::badURL);
    }
    // Covers all five attempts above: the errors come from the client's checks, not from an
    // answer.
    EXPECT_TRUE(api.requests().empty());
}

TEST_F(WebMusicDataClientTest, NobodyListeningIsACannotConnect) {
    QTcpServer probe;
    // Port 0 lets the system choose a free port. Its number must be read before the close, after
    // which nobody listens there.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const std::string root = "http://127.0.0.1:" + std::to_string(probe.serverPort());
    probe.close();
    // The closed port is this client's own root, so the request passes the address check and fails
    // only on connecting.
    WebMusicDataClient closed(manager, clock, MusicTokens("developer-token", "user-token"),
                              MusicAPIRoot(*URL::make(root)));

    const std::optional<URLError> error =
        failure<URLError>(MusicDataRequest(*URL::make(root + "/v1/me/storefront")), &closed);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCase(), URLError::Case::cannotConnectToHost);
}

}  // namespace
}  // namespace web_music_data_client_test
}  // namespace lorvane::platform
