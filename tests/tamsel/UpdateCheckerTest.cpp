// The update checker over a scripted feed: when it checks, what it remembers across launches,
// what it offers and what it logs.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/Continuation.h"
#include "LorvaneAsync/ManualExecutor.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "DefaultsProbe.h"
#include "support/ScratchFolder.h"
#include "TamselCommerceUpdates/UpdateChecker.h"

namespace tamsel {
namespace update_checker_test {
namespace {

namespace async = lorvane::async;
using lorvane::Date;
using Failure = UpdateFailure::Case;

// Seconds, the unit of the manual wall clock's advance() and of Date intervals. 15 * day is
// 1,296,000, the quiet time the tests expect after an answer.
constexpr double hour = 3'600;
constexpr double day = 86'400;

// A feed whose fetches wait until the test answers them; it counts the fetches started.
class ScriptedUpdateFeed final : public UpdateFeed {
public:
    // The count rises before the suspension, so a test can see that a fetch has started while its
    // answer is still outstanding. withContinuation hands the suspended coroutine to wait, which
    // parks it in pending_. answer() or fail() resumes it later, and the text or the exception
    // then comes out of this co_await.
    async::Task<std::string> fetch() override {
        ++fetches;
        auto wait = [this](async::Continuation<std::string> continuation) { pending_ = std::move(continuation); };
        co_return co_await async::withContinuation<std::string>(wait);
    }

    bool isWaiting() const { return pending_.has_value(); }
    // Needs a waiting fetch: going through an empty optional is undefined. std::exchange empties
    // pending_ before the resume, so if the resumed code ran straight into another fetch, the new
    // continuation would find a free slot and not be wiped afterwards.
    void answer(std::string bytes) { std::exchange(pending_, std::nullopt)->resume(std::move(bytes)); }
    // The same hand-over as answer(), with the same need for a waiting fetch, but the co_await in
    // fetch() throws the UpdateFailure instead of returning text.
    void fail(Failure failure) {
        std::exchange(pending_, std::nullopt)->resumeThrowing(std::make_exception_ptr(UpdateFailure(failure)));
    }

    // Counts for this feed alone. launch() makes a new feed, so after a restart in the middle of a
    // test the expected numbers begin at 0 again.
    int fetches = 0;

private:
    // One slot is enough as long as checks do not overlap; a second fetch before the first is
    // answered would overwrite the first continuation.
    std::optional<async::Continuation<std::string>> pending_;
};

// "other" stands at 7.0, above the versions listed for lorvane here, so a checker that read the
// wrong entry would offer 7.0 and be noticed. The version goes in unescaped and so must hold no
// quote or backslash.
std::string feedListing(const std::string& lorvaneVersion) {
    return R"({"format":1,"apps":{"lorvane":")" + lorvaneVersion + R"(","other":"7.0"}})";
}

// The defaults, clock, executor and sink belong to the fixture and outlive each checker, so a
// second launch() within a test finds what the first one stored, as an app does after a restart.
class UpdateCheckerTest : public ::testing::Test {
protected:
    // A checker as a launch makes it, over the defaults kept so far; the previous one goes first.
    UpdateChecker& launch(std::optional<std::string> currentVersion = "1.2") {
        checker.reset();
        auto scripted = std::make_unique<ScriptedUpdateFeed>();
        // Taken before the pointer is moved into the checker. It is valid while that checker
        // lives; the reset above has just made the previous value dangle.
        feed = scripted.get();
        checker = std::make_unique<UpdateChecker>("lorvane", std::move(currentVersion), std::move(scripted), defaults,
                                                  clock, executor, site, lorvane::Log("updates", sink));
        return *checker;
    }

    // checkIfDue, then whatever it started runs until it waits for the feed.
    void activate() {
        checker->checkIfDue();
        executor.runUntilIdle();
    }
    // Running the executor after the resume carries the checker through parsing, storing and
    // signalling, so a test can assert on the results as soon as this returns.
    void answer(const std::string& bytes) {
        feed->answer(bytes);
        executor.runUntilIdle();
    }
    void fail(Failure failure) {
        feed->fail(failure);
        executor.runUntilIdle();
    }

    // Folds "no offer" and "offer of version x" into one value, so a single comparison checks both
    // whether something is offered and what.
    std::optional<std::string> offeredVersion() const {
        return checker->available() ? std::optional(checker->available()->version) : std::nullopt;
    }

    async::ManualExecutor executor;
    lorvane::ManualWallClock clock{Date(800'000'000)};
    lorvane::platform::Defaults defaults;
    std::shared_ptr<lorvane::RecordingLogSink> sink = std::make_shared<lorvane::RecordingLogSink>();
    UpdateSite site = *UpdateSite::make("https://lorvane.example");
    ScriptedUpdateFeed* feed = nullptr;
    // Declared last and so destroyed first, while the executor, clock and defaults it was built
    // with still exist.
    std::unique_ptr<UpdateChecker> checker;
};

TEST_F(UpdateCheckerTest, AFirstLaunchChecksAtOnceAndOffersTheNewerVersionWithTheDownloadPage) {
    launch("1.2");
    QSignalSpy changes(checker.get(), &UpdateChecker::availableChanged);
    EXPECT_FALSE(checker->available());

    // Called directly and not through activate(), so that the moment between the call and the
    // executor's run can be observed.
    checker->checkIfDue();
    EXPECT_EQ(feed->fetches, 0);  // it returns at once; the check runs on the executor
    executor.runUntilIdle();
    ASSERT_EQ(feed->fetches, 1);
    answer(feedListing("1.3"));

    ASSERT_TRUE(checker->available());
    EXPECT_EQ(checker->available()->version, "1.3");
    EXPECT_EQ(checker->available()->download.absoluteString(), "https://lorvane.example/downloads/");
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(defaults.date(UpdateChecker::lastAnswerKey), clock.now());
    EXPECT_EQ(defaults.string(UpdateChecker::publishedKey), "1.3");
    EXPECT_TRUE(sink->entries().empty());  // successes are not logged
}

TEST_F(UpdateCheckerTest, ChecksNeverOverlapAndAnAnswerQuietsTheCheckerForFifteenDays) {
    launch();
    activate();
    clock.advance(5);
    activate();  // the window became active while the launch check still runs
    activate();
    EXPECT_EQ(feed->fetches, 1);

    answer(feedListing("1.2"));
    // The answer came 5 seconds after the check began. At this point 15 days and 4 seconds have
    // passed since the start but one second less than 15 days since the answer, so staying quiet
    // shows that the window counts from the answer.
    clock.advance(15 * day - 1);
    activate();
    EXPECT_EQ(feed->fetches, 1);
    clock.advance(1);
    activate();
    EXPECT_EQ(feed->fetches, 2);
    answer(feedListing("1.2"));
}

TEST_F(UpdateCheckerTest, AnUnreachableFeedIsRetriedAfterAnHourOrAtTheNextLaunchAndNeverStored) {
    launch();
    activate();
    fail(Failure::unreachable);
    // A failure to reach the site is no answer, so no date is written; the hour's wait lives in
    // the checker's memory alone.
    EXPECT_FALSE(holdsAnyValue(defaults, UpdateChecker::lastAnswerKey));
    EXPECT_EQ(sink->messages(), std::vector<std::string>{"Update check failed: unreachable"});
    EXPECT_EQ(sink->entries().front().level, lorvane::LogLevel::info);
    EXPECT_EQ(sink->entries().front().category, "updates");

    clock.advance(hour - 1);
    activate();
    EXPECT_EQ(feed->fetches, 1);
    clock.advance(1);
    activate();
    ASSERT_EQ(feed->fetches, 2);
    fail(Failure::unreachable);

    launch();  // a restart forgets the failure: with nothing stored, a check is due at once
    activate();
    EXPECT_EQ(feed->fetches, 1);
    answer(feedListing("1.2"));

    // A day is longer than the hour after a failure and shorter than the 15 days after an answer.
    // No fetch here means that the new checker read the stored date as an answer.
    clock.advance(day);
    launch();  // now the stored answer of a day ago decides
    activate();
    EXPECT_EQ(feed->fetches, 0);
}

TEST_F(UpdateCheckerTest, AnUnreadableOrUnknownFileCountsAsAnAnswerAndKeepsThePublishedVersion) {
    for (const Failure failure : {Failure::unreadable, Failure::unknownFormat}) {
        SCOPED_TRACE(lorvane::rawValue(failure));
        // Without this the second round would begin 15 days less a second after the first round's
        // failure was recorded. No check would be due, and answer() below would have no fetch to
        // resume.
        defaults.remove(UpdateChecker::lastAnswerKey);
        defaults.remove(UpdateChecker::publishedKey);
        // A fresh sink makes messages() hold this round's entries alone. It must be in place
        // before launch(), which passes it to the checker's log.
        sink = std::make_shared<lorvane::RecordingLogSink>();
        launch("1.2");
        activate();
        answer(feedListing("1.3"));
        ASSERT_EQ(offeredVersion(), "1.3");

        clock.advance(15 * day);
        activate();
        // Created after 1.3 was offered, so it counts just what the failure causes, which must be
        // nothing.
        QSignalSpy changes(checker.get(), &UpdateChecker::availableChanged);
        fail(failure);

        // The first answer was stored 15 days earlier, so equality with the present time proves
        // that the failure moved the date on.
        EXPECT_EQ(defaults.date(UpdateChecker::lastAnswerKey), clock.now());
        EXPECT_EQ(defaults.string(UpdateChecker::publishedKey), "1.3");
        EXPECT_EQ(offeredVersion(), "1.3");
        EXPECT_EQ(changes.count(), 0);
        EXPECT_EQ(sink->messages(),
                  std::vector<std::string>{"Update check failed: " + std::string(lorvane::rawValue(failure))});
        clock.advance(15 * day - 1);
        activate();
        // One fetch for the listing and one for the failure. A failure treated like an unreachable
        // feed would have been retried after an hour and made a third.
        EXPECT_EQ(feed->fetches, 2);

        launch("1.2");  // and so after a restart
        EXPECT_EQ(offeredVersion(), "1.3");
    }
}

TEST_F(UpdateCheckerTest, AFeedThatNoLongerListsTheAppWithdrawsTheOffer) {
    launch("1.2");
    activate();
    answer(feedListing("1.3"));
    ASSERT_EQ(offeredVersion(), "1.3");
    QSignalSpy changes(checker.get(), &UpdateChecker::availableChanged);

    clock.advance(15 * day);
    activate();
    // The app's entry is present but its text is no version, which has the same effect as no
    // entry. The stored version goes and the offer is withdrawn with one signal, yet the answer
    // date still moves on.
    answer(R"({"format":1,"apps":{"lorvane":"one point four","other":"7.0"}})");

    EXPECT_EQ(offeredVersion(), std::nullopt);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(holdsAnyValue(defaults, UpdateChecker::publishedKey));
    EXPECT_EQ(defaults.date(UpdateChecker::lastAnswerKey), clock.now());
}

TEST_F(UpdateCheckerTest, AnOlderOrEqualPublishedVersionIsNoOffer) {
    // 1.2.0 and 01.2 count as equal to 1.2, and 1.1.9 is below it. Each is still stored exactly as
    // published, as the last expectation of the loop checks.
    for (const char* published : {"1.2", "1.2.0", "1.1.9", "01.2"}) {
        SCOPED_TRACE(published);
        defaults.remove(UpdateChecker::lastAnswerKey);
        launch("1.2");
        activate();
        answer(feedListing(published));
        EXPECT_EQ(offeredVersion(), std::nullopt);
        EXPECT_EQ(defaults.string(UpdateChecker::publishedKey), published);
    }
}

TEST_F(UpdateCheckerTest, AVersionSetAsideStaysAwayAcrossRestartsUntilANewerOneIsPublished) {
    launch("1.2");
    checker->setAside();  // nothing published yet: nothing to set aside
    EXPECT_FALSE(holdsAnyValue(defaults, UpdateChecker::setAsideKey));
    activate();
    answer(feedListing("1.3"));
    QSignalSpy changes(checker.get(), &UpdateChecker::availableChanged);

    checker->setAside();
    EXPECT_EQ(offeredVersion(), std::nullopt);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(defaults.string(UpdateChecker::setAsideKey), "1.3");

    launch("1.2");
    EXPECT_EQ(offeredVersion(), std::nullopt);
    // The restarted checker reads the stored answer date, so a full quiet window has to pass
    // before it fetches again.
    clock.advance(15 * day);
    activate();
    // 1.3.0 equals the set-aside 1.3, so different spelling does not bring the offer back; 1.4
    // further down is above it and does.
    answer(feedListing("1.3.0"));
    EXPECT_EQ(offeredVersion(), std::nullopt);

    clock.advance(15 * day);
    activate();
    answer(feedListing("1.4"));
    EXPECT_EQ(offeredVersion(), "1.4");
}

TEST_F(UpdateCheckerTest, AnUnwritablePreferencesFolderKeepsTheAnswerAndTheSetAsideForThisLaunchAndLogsIt) {
    // The folder turns into a file after the suite was read: no write can succeed, not even as root.
    lorvane::test::ScratchFolder scratch;
    std::filesystem::create_directories(scratch.path() / "Preferences");
    // Must come before launch(), so that the checker is built on the defaults whose folder is
    // about to vanish.
    defaults = lorvane::platform::Defaults(scratch.path() / "Preferences", "updates");
    std::filesystem::remove_all(scratch.path() / "Preferences");
    lorvane::test::ScratchFolder::write(scratch.path() / "Preferences", "not a folder");
    launch("1.2");
    activate();
    answer(feedListing("1.3"));
    EXPECT_EQ(offeredVersion(), "1.3");
    ASSERT_FALSE(sink->entries().empty());
    // rfind with position 0 can match at the very start alone, so this is a prefix test that
    // leaves the rest of the error text open.
    EXPECT_EQ(sink->entries().back().message.rfind("Update state not saved: domain=lorvane.platform.FileSystemError", 0), 0u);

    checker->setAside();
    EXPECT_EQ(offeredVersion(), std::nullopt);
    activate();  // an answer was had this launch: no check is due
    EXPECT_EQ(feed->fetches, 1);
}

TEST_F(UpdateCheckerTest, ACheckerThatDoesNotKnowItsOwnVersionNeverChecksNorOffers) {
    // An answer 30 days old and a published 9.0 would make a checker that knows its version both
    // fetch and offer. Silence in the rounds below therefore comes from the missing or unreadable
    // version.
    defaults.setDate(UpdateChecker::lastAnswerKey, clock.now().addingTimeInterval(-30 * day));
    defaults.setString(UpdateChecker::publishedKey, "9.0");
    for (const std::optional<std::string>& current :
         {std::optional<std::string>(), std::optional<std::string>("1.2-beta"), std::optional<std::string>("")}) {
        SCOPED_TRACE(current.value_or("(none)"));
        launch(current);
        activate();
        EXPECT_EQ(feed->fetches, 0);
        EXPECT_FALSE(checker->available());
        checker->setAside();
        EXPECT_FALSE(checker->available());
    }
}

TEST_F(UpdateCheckerTest, StoredStateIsReadOnlyWhenItHasTheRightType) {
    struct Case {
        const char* name;
        std::optional<StoredValue> lastAnswer;
        std::optional<StoredValue> published;
        std::optional<StoredValue> setAside;
        bool due;
        std::optional<std::string> offered;
    };
    const Date yesterday = clock.now().addingTimeInterval(-day);
    // Whether a check is due hangs on the answer date: absent, of another type or in the future,
    // it is due. The offer needs a stored date and a published text that parses, though a future
    // date still serves. A set-aside value that is no version is ignored. The number 800'000'000
    // equals the clock's reading but is still no date.
    const std::vector<Case> cases = {
        {"answer and published", yesterday, std::string("1.3"), std::nullopt, false, "1.3"},
        {"published without an answer date", std::nullopt, std::string("1.3"), std::nullopt, true, std::nullopt},
        {"answer date as text", std::string("yesterday"), std::string("1.3"), std::nullopt, true, std::nullopt},
        {"answer date as a number", std::int64_t(800'000'000), std::string("1.3"), std::nullopt, true, std::nullopt},
        {"published as a number", yesterday, std::int64_t(13), std::nullopt, false, std::nullopt},
        {"published as bytes", yesterday, StoredData{"1.3"}, std::nullopt, false, std::nullopt},
        {"published no version", yesterday, std::string("1.3 beta"), std::nullopt, false, std::nullopt},
        {"answer date in the future", clock.now().addingTimeInterval(day), std::string("1.3"), std::nullopt, true,
         "1.3"},
        {"set aside as a number", yesterday, std::string("1.3"), std::int64_t(13), false, "1.3"},
        {"set aside no version", yesterday, std::string("1.3"), std::string("all"), false, "1.3"},
        {"set aside", yesterday, std::string("1.3"), std::string("1.3"), false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The defaults are shared by the rounds, so all three keys are stored anew each time;
        // otherwise one case would inherit values from the one before.
        for (const auto& [key, value] : {std::pair{UpdateChecker::lastAnswerKey, c.lastAnswer},
                                         std::pair{UpdateChecker::publishedKey, c.published},
                                         std::pair{UpdateChecker::setAsideKey, c.setAside}}) {
            store(defaults, key, value);
        }
        launch("1.2");
        // Asked before activate(), so the offer comes from the stored state and not from a fetch.
        EXPECT_EQ(offeredVersion(), c.offered);
        activate();
        EXPECT_EQ(feed->fetches, c.due ? 1 : 0);
        if (c.due) {
            fail(Failure::unreachable);
        }
    }
}

TEST_F(UpdateCheckerTest, AnAppKeyOutsideLowerCaseLettersAndDigitsIsRefused) {
    // Refused are the empty key, a capital, a hyphen, a trailing space, bytes outside ASCII and a
    // dot. The key accepted below shows that a digit is fine.
    for (const char* key : {"", "Lorvane", "lor-vane", "lorvane ", "l\xc3\xb6rvane", "lorvane.app"}) {
        SCOPED_TRACE(key);
        EXPECT_THROW(UpdateChecker(key, "1.2", std::make_unique<ScriptedUpdateFeed>(), defaults, clock, executor, site,
                                   lorvane::Log("updates", sink)),
                     std::invalid_argument);
    }
    EXPECT_NO_THROW(UpdateChecker("lorvane2", "1.2", std::make_unique<ScriptedUpdateFeed>(), defaults, clock, executor,
                                  site, lorvane::Log("updates", sink)));
}

}  // namespace
}  // namespace update_checker_test
}  // namespace tamsel
