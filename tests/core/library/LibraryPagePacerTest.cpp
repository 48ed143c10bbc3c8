// The library page pacer under the manual clock: turns, refusal holds and their back-off, giving
// up after three retries, and the single unpaced run inside an interactive read.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LibraryReaderTestSupport.h"
#include "LorvaneCore/catalog/CatalogError.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane::testing {
namespace library_page_pacer_test {
namespace {

// Checks when and how often a paced page read runs, and what a refusal leaves behind in the shared
// traffic state. pace() turns a script of pages and errors into a coroutine read, gives it to the
// pacer and runs it to its end under the manual clock, while each try notes its start in tries.
// The tests compare those instants with the throttle counters and the sink's messages. Pacer,
// traffic and clock come from the base fixture and keep their state between pace() calls of one
// test, so a second call continues where the first ended.
class LibraryPagePacerTest : public LibraryReaderTest {
protected:
    // Paces one page whose tries end as scripted (a page text, or an error), noting when each
    // try started; gives the page or the error's description.
    std::string pace(std::vector<ScriptedGateway::Answer> script) {
        // Shared by the nested coroutines, so each try takes the next answer. The script needs one
        // answer for every try the pacer makes, since front() on an empty deque is undefined.
        auto answers = std::make_shared<std::deque<ScriptedGateway::Answer>>(script.begin(), script.end());
        auto body = [this, answers]() -> async::Task<std::string> {
            LibraryPagePacer::PageRead read = [this, answers]() -> async::Task<std::string> {
                tries.push_back(clock.now());
                auto answer = std::move(answers->front());
                answers->pop_front();
                // Rethrowing inside the read makes the scripted error reach the pacer as a failure
                // of the read itself.
                if (auto* error = std::get_if<std::exception_ptr>(&answer)) std::rethrow_exception(*error);
                co_return std::get<std::string>(answer);
            };
            try {
                // A lambda coroutine reads its captures through the lambda object, so read stays a
                // local of this frame until the pacer is done with it.
                co_return co_await pacer.pace(read);
            } catch (const Error& error) {
                co_return "thrown: " + error.description();
            }
        };
        return runToEnd(body);
    }

    static ScriptedGateway::Answer page() { return std::string("page"); }
    template <class E>
    static ScriptedGateway::Answer error(E e) {
        return std::make_exception_ptr(std::move(e));
    }

    // Grows over all pace() calls of a test; a test that counts the tries of one call clears it
    // first.
    std::vector<Instant> tries;
};

TEST_F(LibraryPagePacerTest, ThreeRateLimitsHoldFifteenThirtyAndSixtySecondsThenTheAnswerClearsTheCounters) {
    // Starts above zero so that the comparison with a fresh ImportThrottle below proves that a
    // good answer resets this count too.
    traffic.throttle().exhaustedInARow = 2;
    EXPECT_EQ(pace({error(refusal(429)), error(refusal(429)), error(refusal(429)), page()}), "page");
    // The holds add up: 0 + 15 = 15, 15 + 30 = 45, 45 + 60 = 105.
    EXPECT_EQ(tries, (std::vector<Instant>{at(0s), at(15s), at(45s), at(105s)}));
    EXPECT_EQ(traffic.throttle(), ImportThrottle{});
    EXPECT_EQ(sink->messages(),
              (std::vector<std::string>{
                  "Request refused, everything waits: status=429 unreadable=false attempt=1 wait=15s",
                  "Request refused, everything waits: status=429 unreadable=false attempt=2 wait=30s",
                  "Request refused, everything waits: status=429 unreadable=false attempt=3 wait=60s",
              }));
    // Rate limits open the rate-limit window; the last hold ran until the fourth try.
    EXPECT_EQ(traffic.rateLimitUntil(), at(105s));
}

TEST_F(LibraryPagePacerTest, FourServerErrorsHoldTwoFourAndEightSecondsThenTheFourthIsThrown) {
    const std::string thrown = "thrown: " + refusal(503).description();
    EXPECT_EQ(pace({error(refusal(503)), error(refusal(503)), error(refusal(503)), error(refusal(503))}), thrown);
    // Server errors back off from 2 s, doubling: 0 + 2 = 2, 2 + 4 = 6, 6 + 8 = 14. The fourth
    // error is thrown without a further hold, hence three messages for four errors.
    EXPECT_EQ(tries, (std::vector<Instant>{at(0s), at(2s), at(6s), at(14s)}));
    // Giving up counts as one exhausted page and sets the run of consecutive throttles back to
    // zero.
    EXPECT_EQ(traffic.throttle().exhaustedInARow, 1);
    EXPECT_EQ(traffic.throttle().consecutiveThrottles, 0);
    EXPECT_EQ(sink->messages().size(), 3u);
    EXPECT_EQ(sink->messages().back(), "Request refused, everything waits: status=503 unreadable=false attempt=3 wait=8s");
    // Server errors pause traffic without opening a rate-limit window.
    EXPECT_EQ(traffic.rateLimitUntil(), at(0s));
}

TEST_F(LibraryPagePacerTest, RetryAfterSetsTheHoldUpToSixtySeconds) {
    // The header replaces the computed hold: 5 s instead of 2 s, then 120 s cut to 60 s, so the
    // third try starts at 5 + 60 = 65 s.
    EXPECT_EQ(pace({error(refusal(503, "5")), error(refusal(429, "120")), page()}), "page");
    EXPECT_EQ(tries, (std::vector<Instant>{at(0s), at(5s), at(65s)}));
}

TEST_F(LibraryPagePacerTest, AnUnreadableAnswerIsHeldLikeARateLimit) {
    const auto unreadable = json::DecodingError(json::DecodingError::Case::dataCorrupted, "not JSON");
    EXPECT_EQ(pace({error(unreadable), page()}), "page");
    EXPECT_EQ(tries, (std::vector<Instant>{at(0s), at(15s)}));
    EXPECT_EQ(sink->messages(),
              (std::vector<std::string>{"Request refused, everything waits: status=0 unreadable=true attempt=1 wait=15s"}));
}

TEST_F(LibraryPagePacerTest, OtherFailuresPassAtOnceWithoutAHold) {
    const std::vector<ScriptedGateway::Answer> failures{
        error(refusal(404)),
        error(refusal(501)),
        error(URLError(URLError::Case::timedOut)),
        error(CatalogError(CatalogError::Case::authorizationRequired)),
    };
    // All failures run on the same traffic, so a hold left by one of them would still show in the
    // checks after the loop.
    for (const auto& failure : failures) {
        tries.clear();
        EXPECT_TRUE(pace({failure}).starts_with("thrown: "));
        EXPECT_EQ(tries.size(), 1u);
    }
    EXPECT_TRUE(sink->messages().empty());
    EXPECT_EQ(traffic.holdUntil(), at(0s));
    EXPECT_EQ(traffic.throttle(), ImportThrottle{});
}

TEST_F(LibraryPagePacerTest, PagesStartAtLeastFourHundredMillisecondsApart) {
    EXPECT_EQ(pace({page()}), "page");
    EXPECT_EQ(pace({page()}), "page");
    // The two pages come from separate pace() calls, so the spacing is kept by the shared state
    // and not within one call.
    EXPECT_EQ(tries, (std::vector<Instant>{at(0ms), at(400ms)}));
    EXPECT_EQ(traffic.startedRequests(), 2);
}

TEST_F(LibraryPagePacerTest, InsideAnInteractiveReadThePageRunsOnceUnpaced) {
    // A paced read would have to wait for this hold to end at 30 s; the single try at 0 s below
    // shows that the interactive one does not.
    traffic.hold(std::chrono::seconds(30), false);
    auto answers = std::make_shared<int>(0);
    auto body = [this, answers]() -> async::Task<std::string> {
        LibraryPagePacer::PageRead read = [this, answers]() -> async::Task<std::string> {
            ++*answers;
            tries.push_back(clock.now());
            throw refusal(429);
            // Never reached, but it makes the lambda a coroutine: the refusal is then thrown when
            // the task is awaited, not when the read is called.
            co_return "";
        };
        auto scoped = [this, read]() -> async::Task<std::string> { co_return co_await pacer.pace(read); };
        auto scope = std::make_shared<InteractiveScope>();
        try {
            // The scope is current only while scoped runs, which is how the pacer learns that it
            // is inside an interactive read.
            co_return co_await AppleTraffic::currentInteractiveScope.withValue(scope, scoped);
        } catch (const MusicDataRequestError& error) {
            co_return "refused " + std::to_string(error.status());
        }
    };
    EXPECT_EQ(runToEnd(body), "refused 429");
    EXPECT_EQ(*answers, 1);
    EXPECT_EQ(tries, (std::vector<Instant>{at(0s)}));
    // The unpaced run takes no turn, so it is not counted among the started requests.
    EXPECT_EQ(traffic.startedRequests(), 0);
}

}  // namespace
}  // namespace library_page_pacer_test
}  // namespace lorvane::testing
