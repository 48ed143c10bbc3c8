// The artwork pipeline over a loopback server standing in for the artwork host: the download
// rules, time-outs on the manual clock, shared loads, resets, and decoding off the main thread.
#include <atomic>

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

#include "Lorvane/artwork/ArtworkDecoder.h"
#include "Lorvane/artwork/ArtworkPipeline.h"
#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneAsyncQt/QtExecutor.h"
#include "Platform/artwork/NetworkArtworkSource.h"
#include "support/FakeAppleMusicAPI.h"
#include "support/RunOnEventLoop.h"
#include "support/ScratchFolder.h"
#include "ArtworkFixtures.h"

namespace lorvane {
namespace artwork_pipeline_test {
namespace {

using namespace std::chrono_literals;
using testing::FakeAppleMusicAPI;
using Answer = FakeAppleMusicAPI::Answer;
using testing::runOnEventLoop;
using testing::spinUntil;

// The defaults make an answer that the download rules accept, so a test changes just the one
// property it wants refused.
Answer picture(QByteArray body, QByteArray type = "image/png", int status = 200) {
    Answer answer;
    answer.status = status;
    answer.headers.append({"Content-Type", type});
    answer.body = std::move(body);
    return answer;
}

Answer redirect(QByteArray location) {
    Answer answer;
    answer.status = 302;
    answer.headers.append({"Location", location});
    return answer;
}

// Members are built in declaration order and destroyed in reverse. The pipeline comes last because
// it takes the executor, source, trust and pool by reference or pointer, and its decode callback
// counts into the two atomics.
class ArtworkPipelineTest : public ::testing::Test {
protected:
    // Without this a proxy configured on the machine could be handed the requests meant for the
    // loopback server.
    ArtworkPipelineTest() { manager.setProxy(QNetworkProxy::NoProxy); }
    // A decode may still be running on the pool when a test ends, and it writes to the counters.
    // The pool's own destructor would wait too late, since the counters are declared after it and
    // are destroyed before it.
    ~ArtworkPipelineTest() override { pool.waitForDone(); }

    static URL artwork(std::string_view pathOnHost, std::string_view host = "is1.artwork.test") {
        return *URL::make("https://" + std::string(host) + std::string(pathOnHost));
    }

    // The address is taken by value so that the coroutine frame owns it. The fixture must outlive
    // the task, which reaches the pipeline through it.
    async::Task<std::optional<QImage>> ask(std::optional<URL> url, int size) {
        co_return co_await pipeline.image(std::move(url), size);
    }

    // Runs the event loop until the picture or a refusal arrives. The 10 s are real time and only
    // bound a hung test; the download's own time-out runs on the manual clock.
    std::optional<QImage> image(std::optional<URL> url, int size = 240) {
        return runOnEventLoop(executor, ask(std::move(url), size), 10s);
    }

    async::QtExecutor executor;
    async::ManualClock clock;
    QNetworkAccessManager manager;
    FakeAppleMusicAPI api;
    test::ScratchFolder folder;
    const ArtworkTrust trust{"artwork.test"};
    // The artwork host's addresses are answered by the loopback server under "/<host><path>".
    platform::NetworkArtworkSource source{manager, folder.path() / "LorvaneArtwork", clock, trust, [this](const URL& url) {
        return QUrl(QString::fromStdString("http://127.0.0.1:" + std::to_string(api.port()) + "/" + *url.host() +
                                           url.path()));
    }};
    QThreadPool pool;
    // Atomic because the decode callback runs on pool threads while the tests read the counts on
    // the main thread.
    std::atomic<int> decodes{0};
    std::atomic<int> decodesOnMainThread{0};
    // Wraps the real decoder, so the pictures are genuine while the number of decodes and their
    // thread can be checked.
    ArtworkPipeline pipeline{executor, source, trust, &pool, [this](const std::string& bytes, int size) {
        ++decodes;
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) ++decodesOnMainThread;
        return ArtworkDecoder::decode(bytes, size);
    }};
};

TEST_F(ArtworkPipelineTest, DecodesATrustedCoverToTheAskedSizeOffTheMainThreadAndKeepsIt) {
    api.route("/is1.artwork.test/a/600x400.png", picture(testing::encodedCover(600, 400)));

    const auto cover = image(artwork("/a/600x400.png"), 240);

    ASSERT_TRUE(cover);
    // The longer side is brought to 240 and the ratio kept: 240 / 600 = 0.4, and 400 × 0.4 = 160.
    EXPECT_EQ(cover->size(), QSize(240, 160));
    EXPECT_EQ(decodes, 1);
    EXPECT_EQ(decodesOnMainThread, 0);
    EXPECT_EQ(pipeline.imageBytes(), std::int64_t(cover->bytesPerLine()) * cover->height());
    EXPECT_GT(pipeline.cacheUsage().responseDiskBytes, 0);

    // The same key again is the kept picture: no download, no decode.
    ASSERT_TRUE(image(artwork("/a/600x400.png"), 240));
    EXPECT_EQ(api.requests().size(), 1u);
    EXPECT_EQ(decodes, 1);
    EXPECT_EQ(api.requests().front().header("Cookie"), std::nullopt);
}

TEST_F(ArtworkPipelineTest, NeverEnlargesASmallSourceAndClampsTheAskedSize) {
    api.route("/is1.artwork.test/small.png", picture(testing::encodedCover(100, 50)));
    api.route("/is1.artwork.test/large.png", picture(testing::encodedCover(2000, 2000)));

    EXPECT_EQ(image(artwork("/small.png"), 240)->size(), QSize(100, 50));
    // Asked sizes are held between 32 and 1024, so 4000 becomes 1024 and 0 becomes 32.
    EXPECT_EQ(image(artwork("/large.png"), 4000)->size(), QSize(1024, 1024));
    EXPECT_EQ(image(artwork("/large.png"), 0)->size(), QSize(32, 32));
    // 10 clamps to the key of 0: the picture is kept, not fetched again.
    EXPECT_EQ(image(artwork("/large.png"), 10)->size(), QSize(32, 32));
    // One request each for small.png, large.png at 1024 and large.png at 32. A new size of the
    // same address reaches the server again, while the repeat at 32 does not.
    EXPECT_EQ(api.requests().size(), 3u);
}

TEST_F(ArtworkPipelineTest, UntrustedOrAbsentAddressesAreNeverRequested) {
    // Each address breaks one rule: plain http, the trusted name used as the front of another
    // host, an explicit port, user information, and a scheme other than https.
    for (const char* text : {"http://is1.artwork.test/a.png", "https://artwork.test.evil.example/a.png",
                             "https://is1.artwork.test:8443/a.png", "https://user@is1.artwork.test/a.png",
                             "musickit://artwork/1"}) {
        EXPECT_FALSE(image(URL::make(text))) << text;
    }
    EXPECT_FALSE(image(std::nullopt));
    EXPECT_TRUE(api.requests().empty());
    EXPECT_EQ(pipeline.loadsInFlight(), 0u);
}

TEST_F(ArtworkPipelineTest, AnswersOutsideTheDownloadRulesGiveNoPicture) {
    const QByteArray cover = testing::encodedCover(64, 64);
    Answer announcedTooLong = picture(cover);
    // One byte over 8 MiB (8 × 1024 × 1024 = 8,388,608). The real body is a small valid cover, so
    // the announced length alone has to cause the refusal.
    announcedTooLong.declaredLength = 8'388'609;
    Answer untyped;
    untyped.body = cover;
    // With no length announced, the excess can only be noticed by counting the bytes as they
    // arrive.
    Answer growsTooLong = picture(QByteArray(8'388'609, 'x'));
    growsTooLong.announcesLength = false;
    struct Row {
        const char* name;
        Answer answer;
    };
    // The status and type rows carry a decodable cover, so a refusal there comes from the header
    // rules and not from the decoder. Even 203, a success status, is refused, and the type is
    // compared with its case.
    const Row rows[] = {
        {"status 203", picture(cover, "image/png", 203)},
        {"status 304", picture(cover, "image/png", 304)},
        {"status 404", picture(cover, "image/png", 404)},
        {"capitalised type", picture(cover, "Image/png")},
        {"not an image", picture(cover, "text/html")},
        {"no type", untyped},
        {"announced over 8 MiB", announcedTooLong},
        {"grows past 8 MiB", growsTooLong},
        {"undecodable", picture("not a picture at all")},
        {"decompression bomb", picture(testing::decompressionBomb(30'000, 30'000))},
        {"redirect to another host", redirect("https://evil.example/a.png")},
        {"redirect to plain http", redirect("http://is1.artwork.test/plain.png")},
    };
    // Both redirect targets would answer with a good picture, so following either one would yield
    // an image and leave a request behind for the loop below to find.
    api.route("/evil.example/a.png", picture(cover));
    api.route("/is1.artwork.test/plain.png", picture(cover));
    int index = 0;
    for (const Row& row : rows) {
        // A path of its own per row keeps one row's result from answering for the next.
        const std::string path = "/case/" + std::to_string(index++);
        api.route(QByteArray("/is1.artwork.test") + path.c_str(), row.answer);
        EXPECT_FALSE(image(artwork(path))) << row.name;
    }
    EXPECT_EQ(pipeline.imageBytes(), 0);
    for (const auto& request : api.requests()) {
        EXPECT_FALSE(request.path.startsWith("/evil.example")) << "followed an untrusted redirect";
        EXPECT_NE(request.path, "/is1.artwork.test/plain.png") << "followed a redirect to http";
    }
}

TEST_F(ArtworkPipelineTest, FollowsARedirectToATrustedSubdomain) {
    // Trust in artwork.test reaches more than one level down: is5-ssl.cdn.artwork.test is accepted
    // as well.
    api.route("/is1.artwork.test/moved.png", redirect("https://is5-ssl.cdn.artwork.test/real.png"));
    api.route("/is5-ssl.cdn.artwork.test/real.png", picture(testing::encodedCover(300, 300)));

    const auto cover = image(artwork("/moved.png"), 100);

    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->size(), QSize(100, 100));
}

TEST_F(ArtworkPipelineTest, ASilentServerTimesOutOnTheClock) {
    api.route("/is1.artwork.test/stalled.png", picture(testing::encodedCover(64, 64)).holding());

    auto handle = async::spawn(executor, ask(artwork("/stalled.png"), 64));
    // Both conditions matter. The held request shows that the download has begun, and the sleeper
    // that the time-out is already waiting on the clock. Advancing before it sleeps would start
    // its 20 s later than the test assumes.
    ASSERT_TRUE(spinUntil([&] { return api.heldCount() == 1 && clock.sleeperCount() > 0; }, 10s));
    clock.advance(19s);
    // Gives a premature time-out 50 ms of real time to surface. The result is ignored because
    // running out of time is the expected outcome here.
    spinUntil([&] { return handle.isFinished(); }, 50ms);
    EXPECT_FALSE(handle.isFinished()) << "ended before 20 s of silence";

    clock.advance(1s);
    ASSERT_TRUE(spinUntil([&] { return handle.isFinished(); }, 10s));
    EXPECT_FALSE(handle.get());
    // The time-out must also drop the connection, not just finish the caller.
    EXPECT_TRUE(spinUntil([&] { return api.closedByClientCount() == 1; }, 10s));
}

TEST_F(ArtworkPipelineTest, IdenticalRequestsShareOneLoadWhichACancelledCallerDoesNotStop) {
    api.route("/is1.artwork.test/shared.png", picture(testing::encodedCover(400, 400)).holding());

    auto first = async::spawn(executor, ask(artwork("/shared.png"), 120));
    auto second = async::spawn(executor, ask(artwork("/shared.png"), 120));
    auto otherSize = async::spawn(executor, ask(artwork("/shared.png"), 60));
    // Three callers but two keys, sizes 120 and 60, so two held requests mean that all loads have
    // started. Cancelling earlier could hit the first caller before it had joined the shared load.
    ASSERT_TRUE(spinUntil([&] { return api.heldCount() == 2; }, 10s));
    first.cancel();
    api.releaseHeld();
    ASSERT_TRUE(spinUntil([&] { return first.isFinished() && second.isFinished() && otherSize.isFinished(); }, 10s));

    EXPECT_EQ(api.requests().size(), 2u);  // one per size
    ASSERT_TRUE(second.get());
    EXPECT_EQ(second.get()->size(), QSize(120, 120));
    ASSERT_TRUE(first.get()) << "the cancelled caller still gets the shared result";
    EXPECT_EQ(otherSize.get()->size(), QSize(60, 60));
    EXPECT_EQ(decodes, 2);
    EXPECT_EQ(pipeline.loadsInFlight(), 0u);
}

TEST_F(ArtworkPipelineTest, AResetDropsLoadsInFlightAndEverythingKept) {
    api.route("/is1.artwork.test/kept.png", picture(testing::encodedCover(200, 200)));
    api.route("/is1.artwork.test/late.png", picture(testing::encodedCover(200, 200)).holding());
    ASSERT_TRUE(image(artwork("/kept.png"), 64));
    ASSERT_GT(pipeline.cacheUsage().responseDiskBytes, 0);

    auto late = async::spawn(executor, ask(artwork("/late.png"), 64));
    ASSERT_TRUE(spinUntil([&] { return api.heldCount() == 1; }, 10s));
    // The answer is released only after the reset, so it belongs to a load the pipeline has
    // already dropped and must not fill the emptied caches.
    pipeline.reset();
    api.releaseHeld();
    ASSERT_TRUE(spinUntil([&] { return late.isFinished(); }, 10s));

    EXPECT_FALSE(late.get());
    EXPECT_EQ(pipeline.imageBytes(), 0);
    EXPECT_EQ(pipeline.cacheUsage().total(), 0);
    EXPECT_EQ(pipeline.loadsInFlight(), 0u);

    // The next request downloads again.
    ASSERT_TRUE(image(artwork("/kept.png"), 64));
    // The three are kept.png, late.png and kept.png again; without the reset the last would have
    // come from the kept picture.
    EXPECT_EQ(api.requests().size(), 3u);
}

TEST(ArtworkDecoderTest, RefusesAPictureWhoseHeaderClaimsAHugeSize) {
    struct Row {
        std::uint32_t width;
        std::uint32_t height;
        bool decoded;
    };
    // The 1 × 1 row shows that a rewritten header still decodes, so the others fail for their
    // size. 4097 × 4096 is 16,781,312 pixels, one column above 4096 × 4096; 60,000 × 60,000 is 3.6
    // billion, more than a signed 32-bit product can hold; the last row is huge on one side only.
    for (const Row row : {Row{1, 1, true}, Row{4097, 4096, false}, Row{60'000, 60'000, false}, Row{1, 90'000'000, false}}) {
        const auto image = ArtworkDecoder::decode(testing::decompressionBomb(row.width, row.height).toStdString(), 64);
        EXPECT_EQ(image.has_value(), row.decoded) << row.width << "x" << row.height;
    }
}

}  // namespace
}  // namespace artwork_pipeline_test
}  // namespace lorvane
