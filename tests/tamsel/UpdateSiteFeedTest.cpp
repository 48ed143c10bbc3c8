// The site feed against a loopback site: the request it sends, the answers it takes and refuses,
// its size bound and time-outs on a manual clock; and the checker over it, which offers nothing
// whenever the fetch fails.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkDiskCache>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTcpServer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneAsyncQt/QtExecutor.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "TamselCommerceUpdates/SiteUpdateFeed.h"
#include "TamselCommerceUpdates/UpdateChecker.h"
#include "DefaultsProbe.h"
#include "support/UpdateSiteServer.h"
#include "support/RunOnEventLoop.h"

namespace tamsel {
namespace update_site_feed_test {
namespace {

namespace async = lorvane::async;
using namespace std::chrono_literals;
using lorvane::testing::runOnEventLoop;
using lorvane::testing::spinUntil;
using testing::UpdateSiteServer;
using Answer = UpdateSiteServer::Answer;
using Failure = UpdateFailure::Case;

// Has to end in the outer closing brace, because feedOfSize() cuts off the last character and puts
// it back after the padding.
const QByteArray listing13 = R"({"format":1,"apps":{"lorvane":"1.3"}})";

// A feed of exactly size bytes: a listing padded with spaces before its closing brace.
QByteArray feedOfSize(qsizetype size) {
    // The listing has 37 bytes, so for 65,536 this gives 36 bytes, 65,499 spaces and the brace.
    // Spaces there leave the JSON valid, so size is the one thing that can be held against it.
    // size must be at least 37.
    QByteArray text = listing13.left(listing13.size() - 1);
    text.append(QByteArray(size - listing13.size(), ' '));
    text.append('}');
    return text;
}

class UpdateSiteFeedTest : public ::testing::Test {
protected:
    // Keeps a proxy configured for the application or the system from getting between the client
    // and the loopback server.
    UpdateSiteFeedTest() { manager.setProxy(QNetworkProxy::NoProxy); }

    // Gives back a callable and not a task. The coroutine reaches its capture through the lambda
    // object and not through its own frame, so the callable must live until the body has read it,
    // and the feed until the fetch ends.
    auto fetchTask(SiteUpdateFeed& through) {
        return [&through]() -> async::Task<std::string> { co_return co_await through.fetch(); };
    }

    // Lets the fetch's exception through; tests that expect a failure go through failure()
    // instead.
    std::string fetch() { return runOnEventLoop(executor, fetchTask(feed)); }

    // The failure the fetch ends with; fails the test when it ends otherwise.
    std::optional<Failure> failure(SiteUpdateFeed& through) {
        // ADD_FAILURE records the problem and carries on. Both unexpected endings then return
        // nullopt, which equals no Failure, so the caller's comparison fails too.
        try {
            runOnEventLoop(executor, fetchTask(through));
            ADD_FAILURE() << "the fetch succeeded";
        } catch (const UpdateFailure& error) {
            return error.failure();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "unexpected error: " << error.what();
        }
        return std::nullopt;
    }
    std::optional<Failure> failure() { return failure(feed); }

    // Waits for the fetch to end, which must be as unreachable with the client closing its connection.
    void expectGivenUpAsUnreachable(const async::TaskHandle<std::string>& handle) {
        // An ASSERT that fails here leaves this helper but not the test that called it.
        ASSERT_TRUE(spinUntil([&] { return handle.isFinished(); }));
        try {
            handle.get();
            ADD_FAILURE() << "the fetch succeeded";
        } catch (const UpdateFailure& error) {
            EXPECT_EQ(error.failure(), Failure::unreachable);
        }
        // The server counts over its whole life, so this helper suits tests in which one
        // connection in total is given up.
        EXPECT_TRUE(spinUntil([&] { return server.closedByClientCount() == 1; }));
    }

    // Counts the running reply's deliveries of bytes, each seen by the feed before the count.
    void followDeliveries() {
        // Qt makes a reply a child of its manager, which is how the running one can be found
        // without help from the feed. There must be exactly one, so call this after the fetch has
        // started and before a second one does.
        const QList<QNetworkReply*> replies = manager.findChildren<QNetworkReply*>();
        ASSERT_EQ(replies.size(), 1);
        // Qt calls directly connected slots in the order of their connection, so connecting after
        // the feed did makes this count come second.
        QObject::connect(replies.front(), &QNetworkReply::readyRead, &manager, [this] { ++deliveries; });
    }

    async::QtExecutor executor;
    async::ManualClock clock;
    QNetworkAccessManager manager;
    UpdateSiteServer server;
    // Built from manager, clock and server and so declared after them: members are initialised in
    // the order of declaration and destroyed in reverse.
    SiteUpdateFeed feed{manager, clock, server.site()};
    int deliveries = 0;
};

TEST_F(UpdateSiteFeedTest, TheRequestIsAPlainGETOfTheFeedWithItsHeadersAndNoCookies) {
    auto* jar = new QNetworkCookieJar(&manager);
    manager.setCookieJar(jar);
    // Domain and path fit the loopback site, so a request that loaded cookies from the jar would
    // carry this one.
    QNetworkCookie earlier("visitor", "42");
    earlier.setDomain("127.0.0.1");
    earlier.setPath("/");
    ASSERT_TRUE(jar->insertCookie(earlier));
    server.answerWith(Answer::json(listing13).withHeader("Set-Cookie", "session=abc; Path=/"));

    EXPECT_EQ(fetch(), listing13.toStdString());
    // The second fetch shows whether the session cookie from the first answer is sent back.
    EXPECT_EQ(fetch(), listing13.toStdString());

    ASSERT_EQ(server.requests().size(), 2u);
    for (const UpdateSiteServer::Request& sent : server.requests()) {
        EXPECT_EQ(sent.method, "GET");
        EXPECT_EQ(sent.target, "/downloads/versions.json");
        EXPECT_EQ(sent.header("User-Agent"), "Dunmerrow");
        EXPECT_EQ(sent.header("Accept"), "application/json");
        EXPECT_EQ(sent.header("Accept-Language"), "*");
        EXPECT_EQ(sent.header("Cookie"), std::nullopt);
    }
    // The jar still holds the earlier cookie and has not gained "session": the fetch neither sends
    // cookies nor saves them.
    const QList<QNetworkCookie> kept = jar->cookiesForUrl(QUrl("http://127.0.0.1/"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.front().name(), "visitor");
}

TEST_F(UpdateSiteFeedTest, EveryFetchReadsTheCurrentFilePastAnyCache) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto* cache = new QNetworkDiskCache(&manager);
    cache->setCacheDirectory(folder.path());
    manager.setCache(cache);
    // Allows a day of caching, so a client that consulted the cache could serve 1.3 again for the
    // next fetch.
    server.answerWith(Answer::json(listing13).withHeader("Cache-Control", "public, max-age=86400"));
    EXPECT_EQ(fetch(), listing13.toStdString());

    const QByteArray listing14 = R"({"format":1,"apps":{"lorvane":"1.4"}})";
    server.answerWith(Answer::json(listing14).withHeader("Cache-Control", "public, max-age=86400"));
    EXPECT_EQ(fetch(), listing14.toStdString());
    EXPECT_EQ(server.requests().size(), 2u);
    // Empty after two cacheable answers: the feed does not write to the cache either.
    EXPECT_EQ(cache->cacheSize(), 0);
}

TEST_F(UpdateSiteFeedTest, ABodyUpToTheLargestFeedIsReadAndOneBytePastIsGivenUpWhileItStreams) {
    // 65,536 bytes is the largest body accepted; the two cases below are one byte longer.
    server.answerWith(Answer::json(feedOfSize(65'536)));
    EXPECT_EQ(fetch().size(), 65'536u);
    server.answerWith(Answer::json(""));
    EXPECT_EQ(fetch(), "");  // empty is the parser's to refuse

    struct Case {
        const char* name;
        Answer answer;
    };
    Answer announced = Answer::json(feedOfSize(65'537));
    // No announced length and the connection kept open: only a client that counts the bytes and
    // gives up ever ends.
    Answer endless = Answer::json(feedOfSize(65'537));
    endless.announcesLength = false;
    endless.staysOpen = true;
    for (const Case& c : {Case{"announced", announced}, Case{"unannounced and open", endless}}) {
        SCOPED_TRACE(c.name);
        server.answerWith(c.answer);
        // Too large is unreadable and not unreachable: the site did answer, so the checker records
        // an answer and keeps quiet for the long window.
        EXPECT_EQ(failure(), Failure::unreadable);
    }
    // Spins because the client's close reaches the server through the event loop, after the fetch
    // has already ended.
    EXPECT_TRUE(spinUntil([&] { return server.closedByClientCount() == 1; }));
}

TEST_F(UpdateSiteFeedTest, AnyStatusButTwoHundredIsUnreachableAndRedirectsAreNotFollowed) {
    struct Case {
        int status;
        QByteArray location;
    };
    // 201 and 203 carry a full listing and are refused all the same, so success in general is not
    // enough. The 302 points back at the feed's own address, where a client that followed it would
    // send further requests.
    const std::vector<Case> cases = {
        {301, "/downloads/moved.json"},
        {302, "/downloads/versions.json"},
        {307, "https://elsewhere.example/versions.json"},
        {308, "/downloads/moved.json"},
        {304, ""},
        {204, ""},
        {201, ""},
        {203, ""},
        {404, ""},
        {500, ""},
        {503, ""},
    };
    std::size_t requests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Each carries a valid feed: only the status may refuse it.
        Answer answer = Answer::json(c.status == 204 || c.status == 304 ? QByteArray() : listing13, c.status);
        // HTTP allows no body with 204 and 304, which is why those two were given an empty one
        // above.
        if (!c.location.isEmpty()) {
            answer.withHeader("Location", c.location);
        }
        server.answerWith(answer);
        EXPECT_EQ(failure(), Failure::unreachable);
        // Exactly one more request for each case; a followed redirect to this server or a silent
        // retry would raise the count further.
        EXPECT_EQ(server.requests().size(), ++requests);
    }
}

TEST_F(UpdateSiteFeedTest, ABodyCutShortIsUnreachable) {
    Answer cut = Answer::json(listing13.left(20));
    // 20 bytes are sent where 5,000 are promised. This counts as unreachable, so the checker tries
    // again after an hour and does not take half a file for an answer.
    cut.declaredLength = 5'000;
    server.answerWith(cut);
    EXPECT_EQ(failure(), Failure::unreachable);
}

TEST_F(UpdateSiteFeedTest, FifteenSecondsOfSilenceEndTheFetch) {
    Answer held = Answer::json(listing13);
    held.held = true;
    server.answerWith(held);
    auto handle = async::spawn(executor, fetchTask(feed));
    // Both conditions matter: the request has arrived, and the fetch sleeps on the manual clock.
    // Time advanced before that sleep began would not count towards the time-out.
    ASSERT_TRUE(spinUntil([&] { return server.heldCount() == 1 && clock.sleeperCount() == 1; }));

    clock.advance(14'999ms);
    // Gives a time-out that fired too early the chance to finish the fetch; otherwise the next
    // line could pass just because no event had run.
    QCoreApplication::processEvents();
    EXPECT_FALSE(handle.isFinished());
    clock.advance(1ms);
    expectGivenUpAsUnreachable(handle);
    EXPECT_EQ(clock.sleeperCount(), 0u);
}

TEST_F(UpdateSiteFeedTest, ABodyThatKeepsTricklingEndsThirtySecondsAfterTheStart) {
    Answer trickle = Answer::json("{");
    trickle.announcesLength = false;
    trickle.staysOpen = true;
    // Holds the first byte back until followDeliveries() is connected, or its delivery could be
    // missed.
    trickle.held = true;
    server.answerWith(trickle);
    auto handle = async::spawn(executor, fetchTask(feed));
    ASSERT_TRUE(spinUntil([&] { return server.heldCount() == 1 && clock.sleeperCount() == 1; }));
    followDeliveries();
    server.release();
    ASSERT_TRUE(spinUntil([&] { return deliveries == 1; }));

    // A byte every ten seconds: never fifteen seconds of silence.
    for (int sent = 2; sent <= 3; ++sent) {
        clock.advance(10s);
        server.sendMore(" ");
        // Each byte must have reached the feed before the clock moves on. If one lagged behind, 20
        // seconds of silence would build up and the other limit would end the fetch.
        ASSERT_TRUE(spinUntil([&] { return deliveries == sent; }));
    }
    // 10 + 10 + 9.999 seconds make 29.999 since the start, and the next millisecond completes 30.
    // The silence is then just 10 seconds, so it is the total limit that ends the fetch.
    clock.advance(9'999ms);
    QCoreApplication::processEvents();
    EXPECT_FALSE(handle.isFinished());
    clock.advance(1ms);
    expectGivenUpAsUnreachable(handle);
}

TEST_F(UpdateSiteFeedTest, CancellingTheFetchGivesTheRequestUpAsUnreachable) {
    Answer held = Answer::json(listing13);
    held.held = true;
    server.answerWith(held);
    auto handle = async::spawn(executor, fetchTask(feed));
    ASSERT_TRUE(spinUntil([&] { return server.heldCount() == 1; }));

    handle.cancel();
    expectGivenUpAsUnreachable(handle);
    // No sleeper is left on the clock, so cancelling ended the time-out together with the request.
    EXPECT_EQ(clock.sleeperCount(), 0u);
}

TEST_F(UpdateSiteFeedTest, NobodyListeningIsUnreachable) {
    QTcpServer probe;
    // Port 0 lets the system choose a free port. Closing the probe again leaves an address at
    // which nobody listens.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const std::string address = "http://127.0.0.1:" + std::to_string(probe.serverPort());
    probe.close();
    SiteUpdateFeed closed(manager, clock, *UpdateSite::make(address));
    EXPECT_EQ(failure(closed), Failure::unreachable);
}

// The checker over the site feed, first launch, running version 1.2; every answer below lists
// version 9.9, yet none may be offered.
class UpdateSiteCheckTest : public UpdateSiteFeedTest {
protected:
    // The checker gets a feed of its own, not the fixture's feed, but on the same manager, clock
    // and server, so the helpers for held answers and time-outs work here too.
    UpdateChecker& launch() {
        checker = std::make_unique<UpdateChecker>("lorvane", "1.2",
                                                  std::make_unique<SiteUpdateFeed>(manager, clock, server.site()),
                                                  defaults, wallClock, executor, server.site(),
                                                  lorvane::Log("updates", sink));
        return *checker;
    }

    // Separate from the inherited clock: this one dates answers and decides when a check is due,
    // while the other drives the fetch's time-outs. Advancing one leaves the other where it was.
    lorvane::ManualWallClock wallClock{lorvane::Date(800'000'000)};
    lorvane::platform::Defaults defaults;
    std::shared_ptr<lorvane::RecordingLogSink> sink = std::make_shared<lorvane::RecordingLogSink>();
    std::unique_ptr<UpdateChecker> checker;
};

TEST_F(UpdateSiteCheckTest, AFailedFetchOffersNothingAndIsRecordedAsItsKindSays) {
    const QByteArray listing99 = R"({"format":1,"apps":{"lorvane":"9.9"}})";
    struct Case {
        const char* name;
        Answer answer;
        Failure failure;
    };
    // Adds a Location to every status it is used for, though it has a meaning just for the
    // redirect; it names the feed's own address.
    auto withStatus = [&](int status) {
        Answer answer = Answer::json(listing99, status);
        answer.withHeader("Location", "/downloads/versions.json");
        return answer;
    };
    // Still valid JSON, with the padding before the outer brace, so its size alone can refuse it.
    Answer oversized = Answer::json(QByteArray(R"({"format":1,"apps":{"lorvane":"9.9"})") + QByteArray(65'537, ' ') + "}");
    Answer stalled = Answer::json(listing99);
    stalled.held = true;
    // A number other than 1 as the format is unknownFormat, while the text "1" is unreadable
    // because the type is wrong. The malformed listing lacks its last brace.
    const std::vector<Case> cases = {
        {"301", withStatus(301), Failure::unreachable},
        {"204", Answer::json("", 204), Failure::unreachable},
        {"500", withStatus(500), Failure::unreachable},
        {"stalled", stalled, Failure::unreachable},
        {"65,537 bytes", oversized, Failure::unreadable},
        {"format 2", Answer::json(R"({"format":2,"apps":{"lorvane":"9.9"}})"), Failure::unknownFormat},
        {"format \"1\"", Answer::json(R"({"format":"1","apps":{"lorvane":"9.9"}})"), Failure::unreadable},
        {"malformed JSON", Answer::json(R"({"format":1,"apps":{"lorvane":"9.9"})"), Failure::unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An answer recorded by the round before would keep this round's check from being due. The
        // published version needs no removal, since no round stores one.
        defaults.remove(UpdateChecker::lastAnswerKey);
        sink = std::make_shared<lorvane::RecordingLogSink>();
        server.answerWith(c.answer);
        launch();
        QSignalSpy changes(checker.get(), &UpdateChecker::availableChanged);
        // The server counts across the rounds, so each one compares with the number from before
        // its own check.
        const std::size_t requests = server.requests().size();

        checker->checkIfDue();
        if (c.answer.held) {
            ASSERT_TRUE(spinUntil([&] { return server.heldCount() == 1 && clock.sleeperCount() == 1; }));
            // The request is held without a single byte sent, so the silence limit passes and the
            // fetch ends as unreachable.
            clock.advance(SiteUpdateFeed::requestTimeout);
        }
        // The log entry is the sign that the check has ended: a failed check changes no offer, so
        // there is no signal to wait for.
        ASSERT_TRUE(spinUntil([&] { return !sink->messages().empty(); }));

        EXPECT_EQ(server.requests().size(), requests + 1);
        EXPECT_EQ(sink->messages(),
                  std::vector<std::string>{"Update check failed: " + std::string(lorvane::rawValue(c.failure))});
        EXPECT_FALSE(checker->available());
        EXPECT_EQ(changes.count(), 0);
        EXPECT_FALSE(holdsAnyValue(defaults, UpdateChecker::publishedKey));
        // Unreachable leaves no answer date, so the next launch may check at once. Unreadable and
        // unknownFormat are answers and are dated like a good one.
        if (c.failure == Failure::unreachable) {
            EXPECT_FALSE(holdsAnyValue(defaults, UpdateChecker::lastAnswerKey));
        } else {
            EXPECT_EQ(defaults.date(UpdateChecker::lastAnswerKey), wallClock.now());
        }
        // Either way no second check follows at once.
        checker->checkIfDue();
        QCoreApplication::processEvents();
        EXPECT_EQ(server.requests().size(), requests + 1);
    }
}

TEST_F(UpdateSiteCheckTest, AnAnswerOverTheSiteIsOfferedWithTheSitesDownloadPage) {
    server.answerWith(Answer::json(listing13));
    launch();
    QSignalSpy changes(checker.get(), &UpdateChecker::availableChanged);
    checker->checkIfDue();
    // Waits for the signal and not for a log entry, because a successful check logs nothing.
    ASSERT_TRUE(spinUntil([&] { return changes.count() == 1; }));
    ASSERT_TRUE(checker->available());
    EXPECT_EQ(checker->available()->version, "1.3");
    EXPECT_EQ(checker->available()->download, server.site().downloadPage());
    EXPECT_EQ(defaults.string(UpdateChecker::publishedKey), "1.3");
}

TEST_F(UpdateSiteCheckTest, ACheckerThatGoesAwayDuringACheckGivesTheRequestUpAndRecordsNothing) {
    Answer held = Answer::json(listing13);
    held.held = true;
    server.answerWith(held);
    launch();
    checker->checkIfDue();
    ASSERT_TRUE(spinUntil([&] { return server.heldCount() == 1; }));

    // Destroying the checker in the middle of a fetch has to cancel it; the server then sees the
    // connection closed from the client's side.
    checker.reset();
    EXPECT_TRUE(spinUntil([&] { return server.closedByClientCount() == 1; }));
    // The answer is let go after the checker is gone, so a leftover of the check that still
    // reacted to it would show up as a log entry or a stored date.
    server.release();
    QCoreApplication::processEvents();
    EXPECT_TRUE(sink->messages().empty());
    EXPECT_FALSE(holdsAnyValue(defaults, UpdateChecker::lastAnswerKey));
    EXPECT_EQ(clock.sleeperCount(), 0u);
}

}  // namespace
}  // namespace update_site_feed_test
}  // namespace tamsel
