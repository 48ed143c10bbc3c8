// Rating writes on the real data client against the fake web API: the requests sent, refusals,
// time-outs and cut connections leaving the change queued, and answers outside 200-299 counted
// as failures whatever the client makes of them.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <gtest/gtest.h>

#include "LorvaneAsync/ManualClock.h"
#include "LorvaneAsyncQt/QtExecutor.h"
#include "LorvaneCore/catalog/CatalogError.h"
#include "LorvaneCore/foundation/URLError.h"
#include "Lorvane/taste/AppleRatingGateway.h"
#include "support/CallbackErrorSink.h"
#include "Lorvane/access/AccessState.h"
#include "Lorvane/taste/Taste.h"
#include "Lorvane/taste/TasteError.h"
#include "Platform/music/WebMusicDataClient.h"
#include "support/FakeAppleMusicAPI.h"
#include "support/FakeMusicAccount.h"
#include "support/RunOnEventLoop.h"
#include "taste/FakeTasteUserData.h"

namespace lorvane::testing {
namespace rating_delivery_web_test {
namespace {

using namespace std::chrono_literals;
using Answer = FakeAppleMusicAPI::Answer;

// The origin decides the path a rating goes to: a catalog song is written under songs, a library
// song under library-songs.
ResourceID songID(const std::string& raw, ResourceOrigin origin = ResourceOrigin::catalog) {
    return ResourceID{raw, ResourceKind::song, origin};
}

// The fourth field repeats the affinity, except that neutral is paired with liked: disliked gives
// disliked twice, while neutral gives neutral and liked, a like taken back. Each call draws a new
// UUID, so two mutations of one song still differ.
RatingMutation mutation(const ResourceID& id, TrackAffinity affinity) {
    return RatingMutation{UUID::random(), id, affinity,
                          affinity == TrackAffinity::neutral ? TrackAffinity::liked : affinity, Date(1)};
}

// Answers every request with a fixed status, as a client that does not turn refusals into
// errors would.
class StatusOnlyClient final : public platform::MusicDataClient {
public:
    // The count lets a test prove that a write was stopped before it reached the client.
    int status = 404;
    int requests = 0;
    const platform::MusicAPIRoot& apiRoot() const override { return root_; }
    async::Task<platform::MusicDataResponse> response(platform::MusicDataRequest) override {
        ++requests;
        co_return platform::MusicDataResponse{"{}", status, {}};
    }

private:
    platform::MusicAPIRoot root_;
};

// The network clock is manual, so no request times out unless a test advances it. Replies come
// through Qt's event loop, which is why the tests spin until a condition holds instead of checking
// at once.
class RatingDeliveryWebTest : public ::testing::Test {
protected:
    RatingDeliveryWebTest() {
        // Keeps a proxy configured on the machine from standing between the client and the fake
        // API.
        manager.setProxy(QNetworkProxy::NoProxy);
        // Two gates must be open before anything is sent: the account's status, which the gateway
        // checks, and the access state, which Taste checks.
        account.status = platform::MusicAuthorizationStatus::authorized;
        access.setIsAuthorized(true);
        errors.handler = [this](std::exception_ptr) { ++failures; };
    }

    // Queues mutations as Taste's toggles would have, written to the settings file, then runs
    // one delivery to its end.
    void deliver(const std::vector<RatingMutation>& queued = {}) {
        // Both envelopes get the change: the delivery works from the published one, and the stored
        // one is what a failed settings write or a reload puts back. Changes are appended, so a
        // call without arguments delivers whatever an earlier one left.
        for (const auto& m : queued) {
            userData.published.outbox.push_back(m);
            userData.stored.outbox.push_back(m);
        }
        taste.retryPendingRatings();
        // A fatal assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(spinUntil([&] { return !taste.isSendingRatings(); }));
    }

    // An exception from the task comes out of this call, which the EXPECT_THROW checks rely on.
    void run(async::Task<void> task) { runOnEventLoop(executor, std::move(task)); }

    async::QtExecutor executor;
    async::ManualClock networkClock;
    QNetworkAccessManager manager;
    FakeAppleMusicAPI api;
    platform::WebMusicDataClient client{manager, networkClock, platform::MusicTokens("developer", "user"), api.root()};
    FakeMusicAccount account;
    FakeTasteUserData userData;
    ManualWallClock clock{Date(500)};
    AccessState access{false};
    test::CallbackErrorSink errors;
    // Taste refers to the members above, so it is declared after them: they are built before it
    // and destroyed after it. The empty attribution fills in no credits, and false means no
    // sandbox, so remote writes are allowed.
    Taste taste{userData, {}, std::make_unique<AppleRatingGateway>(client, account), false, executor, clock, access, errors};
    int failures = 0;
};

// The three answers differ on purpose: an empty body, a JSON body and a bare 204 must each count
// as a confirmed write.
TEST_F(RatingDeliveryWebTest, SendsPutsAndDeletesToTheSongsRating) {
    api.route("/v1/me/ratings/songs/1450695739", Answer::json(""));
    api.route("/v1/me/ratings/songs/77", Answer::json(R"({"data":[{"id":"77","type":"ratings"}]})"));
    api.route("/v1/me/ratings/library-songs/i.AbC-9_x", Answer::json("", 204));
    deliver({mutation(songID("1450695739"), TrackAffinity::liked), mutation(songID("77"), TrackAffinity::disliked),
             mutation(songID("i.AbC-9_x", ResourceOrigin::library), TrackAffinity::neutral)});

    // Fatal, because the lines below index the requests.
    ASSERT_EQ(api.requests().size(), 3u);
    const auto& like = api.requests()[0];
    EXPECT_EQ(like.method, "PUT");
    EXPECT_EQ(like.target, "/v1/me/ratings/songs/1450695739");
    EXPECT_EQ(like.body, R"({"type":"rating","attributes":{"value":1}})");
    EXPECT_EQ(like.header("Content-Type"), "application/json");
    EXPECT_EQ(api.requests()[1].body, R"({"type":"rating","attributes":{"value":-1}})");
    const auto& takeBack = api.requests()[2];
    EXPECT_EQ(takeBack.method, "DELETE");
    EXPECT_EQ(takeBack.target, "/v1/me/ratings/library-songs/i.AbC-9_x");
    EXPECT_TRUE(takeBack.body.isEmpty());
    EXPECT_FALSE(takeBack.header("Content-Type"));
    EXPECT_TRUE(userData.stored.outbox.empty());
    // The manual clock stands still during the delivery, so the recorded time can be compared
    // exactly.
    EXPECT_EQ(userData.stored.ratingsSyncedAt, clock.now());
    EXPECT_EQ(failures, 0);
}

TEST_F(RatingDeliveryWebTest, RefusedAnswersKeepTheChangeForTheNextDelivery) {
    struct Row {
        const char* name;
        Answer refusal;
    };
    const Row rows[] = {
        {"429 with Retry-After", Answer::tooManyRequests("30")},
        {"503", Answer::serverError(503)},
        {"500", Answer::serverError(500)},
        {"404", Answer::refusal(404, "40400", "Not Found")},
        {"connection lost mid-answer", Answer::truncated(R"({"data":[)", 5000)},
    };
    for (const auto& row : rows) {
        // Assigned in place because the fixture's Taste keeps its reference to this object across
        // the rows.
        userData = FakeTasteUserData{};
        failures = 0;
        // The answers are used in turn: the first delivery meets the refusal, the second the
        // success.
        api.route("/v1/me/ratings/songs/5", std::vector<Answer>{row.refusal, Answer::json("")});
        const auto queued = mutation(songID("5"), TrackAffinity::liked);
        // Song 6 shows that the delivery stops at the failed head. From the second row on its
        // route is still set from the row before, so skipping ahead would send it and leave one
        // change instead of two.
        deliver({queued, mutation(songID("6"), TrackAffinity::liked)});
        EXPECT_EQ(failures, 1) << row.name;
        ASSERT_EQ(userData.published.outbox.size(), 2u) << row.name;
        EXPECT_EQ(userData.published.outbox[0], queued) << row.name;
        EXPECT_FALSE(userData.stored.ratingsSyncedAt) << row.name;

        // The next start sends the head again, and then goes on.
        api.route("/v1/me/ratings/songs/6", Answer::json(""));
        deliver();
        EXPECT_TRUE(userData.published.outbox.empty()) << row.name;
        // Still one: the successful second delivery adds no report.
        EXPECT_EQ(failures, 1) << row.name;
    }
}

TEST_F(RatingDeliveryWebTest, ASilentServerTimesOutAndTheChangeStays) {
    api.route("/v1/me/ratings/songs/5", Answer::json("").holding());
    userData.published.outbox = {mutation(songID("5"), TrackAffinity::liked)};
    userData.stored = userData.published;
    taste.retryPendingRatings();
    // The client's time-out must already be asleep on the manual clock; advancing earlier would
    // not count towards it.
    ASSERT_TRUE(spinUntil([&] { return api.heldCount() == 1 && networkClock.sleeperCount() == 1; }));
    // Silence is counted from the last sign of progress (the body's upload included), so the
    // clock moves in whole time-outs until the request gives up.
    for (int i = 0; i < 3 && taste.isSendingRatings(); ++i) {
        networkClock.advance(60s);
        // The result is ignored because one advance may not be enough; the loop then moves the
        // clock again, three times at most.
        spinUntil([&] { return !taste.isSendingRatings(); }, std::chrono::milliseconds(500));
    }
    EXPECT_FALSE(taste.isSendingRatings());
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(userData.published.outbox.size(), 1u);
}

// Stopping is not a failure: nothing is reported, yet the connection must really be closed and the
// change stay queued.
TEST_F(RatingDeliveryWebTest, StoppingDuringAWriteAbandonsItAndKeepsTheChange) {
    api.route("/v1/me/ratings/songs/5", Answer::json("").holding());
    userData.published.outbox = {mutation(songID("5"), TrackAffinity::liked)};
    userData.stored = userData.published;
    taste.retryPendingRatings();
    ASSERT_TRUE(spinUntil([&] { return api.heldCount() == 1; }));
    taste.cancelRatingDelivery();
    EXPECT_TRUE(spinUntil([&] { return api.closedByClientCount() == 1; }));
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(userData.published.outbox.size(), 1u);
}

TEST_F(RatingDeliveryWebTest, QuittingDuringAWriteLosesNothingAndResendsOnlyWhatWasNotConfirmed) {
    api.route("/v1/me/ratings/songs/5", Answer::json(""));
    api.route("/v1/me/ratings/songs/6", Answer::json("").holding());
    userData.published.outbox = {mutation(songID("5"), TrackAffinity::liked), mutation(songID("6"), TrackAffinity::disliked)};
    userData.stored = userData.published;
    {
        // Declared before the quitting Taste so that it outlives it, and separate from the
        // fixture's sink so that its reports do not reach the failure count.
        test::CallbackErrorSink unheard;
        Taste quitting(userData, {}, std::make_unique<AppleRatingGateway>(client, account), false, executor, clock,
                       access, unheard);
        quitting.retryPendingRatings();
        // A held request means song 5 was answered and the delivery has moved on to song 6.
        // Leaving the block then destroys Taste in the middle of that write.
        ASSERT_TRUE(spinUntil([&] { return api.heldCount() == 1; }));
    }
    EXPECT_TRUE(spinUntil([&] { return api.closedByClientCount() == 1; }));

    // The next start reads the settings file: the confirmed write is gone from it, the other stays.
    userData.reload();
    ASSERT_EQ(userData.published.outbox.size(), 1u);
    EXPECT_EQ(userData.published.outbox[0].songID.rawValue, "6");
    // Replaces the holding answer, or the second delivery would never end.
    api.route("/v1/me/ratings/songs/6", Answer::json(""));
    deliver();
    std::vector<QByteArray> targets;
    for (const auto& request : api.requests()) targets.push_back(request.target);
    // Song 5 goes out once; song 6 twice, since its first write was never confirmed.
    EXPECT_EQ(targets, (std::vector<QByteArray>{"/v1/me/ratings/songs/5", "/v1/me/ratings/songs/6", "/v1/me/ratings/songs/6"}));
    EXPECT_TRUE(userData.stored.outbox.empty());
}

TEST_F(RatingDeliveryWebTest, AnswersOutsideTheSuccessRangeAreFailuresEvenWhenTheClientPassesThem) {
    StatusOnlyClient statusOnly;
    AppleRatingGateway gateway(statusOnly, account);
    // 199 lies just below the success range and 301 beyond it; this client throws for none of
    // them, so the gateway itself must judge the status.
    for (const int status : {404, 500, 301, 199}) {
        statusOnly.status = status;
        EXPECT_THROW(run(gateway.send(mutation(songID("5"), TrackAffinity::liked))), std::exception) << status;
    }
    statusOnly.status = 204;
    EXPECT_NO_THROW(run(gateway.send(mutation(songID("5"), TrackAffinity::liked))));
}

TEST_F(RatingDeliveryWebTest, NothingIsSentWithoutAccessOrForAnIDThatMayNotBeWritten) {
    AppleRatingGateway gateway(client, account);
    account.status = platform::MusicAuthorizationStatus::denied;
    EXPECT_THROW(run(gateway.send(mutation(songID("5"), TrackAffinity::liked))), CatalogError);

    account.status = platform::MusicAuthorizationStatus::authorized;
    auto album = mutation(songID("5"), TrackAffinity::liked);
    album.songID.kind = ResourceKind::album;
    // Three ids refused for different reasons: a kind that is not a song, 257 characters, and two
    // dots, which in a URL path mean the parent directory.
    for (const auto& refused : {album, mutation(songID(std::string(257, '1')), TrackAffinity::liked),
                                mutation(songID(".."), TrackAffinity::liked)}) {
        // A plain try block, since the error's case is checked as well as its type.
        try {
            gateway.makeRequest(refused);
            ADD_FAILURE() << refused.songID.rawValue;
        } catch (const URLError& error) {
            EXPECT_EQ(error.errorCase(), URLError::Case::badURL);
        }
        EXPECT_THROW(run(gateway.send(refused)), URLError);
    }
    // Covers the denied account too: every refusal above came before any network traffic.
    EXPECT_TRUE(api.requests().empty());

    // A song id of 256 characters and letters beyond ASCII goes out as one encoded segment.
    const auto request = gateway.makeRequest(mutation(songID("é" + std::string(254, '1')), TrackAffinity::liked));
    // The é is two bytes in UTF-8, C3 and A9, each escaped on its own; with the 254 digits the id
    // is 256 bytes long.
    EXPECT_NE(request.url.absoluteString().find("/v1/me/ratings/songs/%C3%A91111"), std::string::npos);
}

TEST_F(RatingDeliveryWebTest, ForbiddenRemoteWritesNeverReachTheGateway) {
    auto statusOnly = std::make_unique<StatusOnlyClient>();
    // Here false forbids remote writes, the reverse of the flag given to Taste. The gateway refers
    // to the client, which is declared first and so outlives the service.
    RatingSyncService service(std::make_unique<AppleRatingGateway>(*statusOnly, account), false);
    EXPECT_THROW(run(service.send(mutation(songID("5"), TrackAffinity::liked))), RatingSyncService::SyncError);
    EXPECT_EQ(statusOnly->requests, 0);
}

}  // namespace
}  // namespace rating_delivery_web_test
}  // namespace lorvane::testing
