// The update checker in the application, against a loopback site: asked at launch and on each
// activation when a check is due, its answer kept across restarts in a suite of its own, beside
// the settings and without disturbing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QNetworkReply>

#include "AppFixture.h"
#include "Lorvane/app/AppUpdateChecker.h"
#include "Lorvane/app/AppWindow.h"
#include "Lorvane/app/CheckerUpdateNotifier.h"
#include "TamselUI/KitPushButton.h"
#include "support/WidgetRender.h"
#include "support/UpdateSiteServer.h"

namespace lorvane {
namespace app_update_check_test {
namespace {

using tamsel::UpdateChecker;
using tamsel::testing::UpdateSiteServer;
using Answer = UpdateSiteServer::Answer;

// Runs an AppUpdateChecker against a loopback server and checks when it asks, what it keeps and
// how an offer looks in the window. Each test sets the server's answer, makes a model and a
// checker for it, and hands the checker to an AppLifecycle, whose launch and activation start the
// checks. Replies arrive through the real event loop while the model's tasks run on the fixture's
// executor, so waiting for a check has to turn both. The tests move wallClock to make a check due.
// The model is declared before its checker and lifecycle, so it outlives them.
constexpr double day = 86'400;
// Newer than the 1.2 that makeChecker gives as the running version, so this answer leads to an
// offer.
const QByteArray listing13 = R"({"format":1,"apps":{"lorvane":"1.3"}})";

class AppUpdateCheckTest : public testing::AppFixture {
protected:
    AppUpdateCheckTest() { overNetwork = true; }

    // The kept answer lies in a suite named after the bundle identifier, so a second checker made
    // here over the same container finds what the first one learned.
    std::unique_ptr<AppUpdateChecker> makeChecker(AppModel& model) {
        const std::vector<std::string> arguments = {"lorvane"};
        return AppUpdateChecker::make(arguments, model,
                                      AppUpdateChecker::Parts{.version = "1.2",
                                                              .site = server.site(),
                                                              .bundleIdentifier = "org.lorvane.Lorvane",
                                                              .logSink = sink});
    }
    // Spins the event loop and runs the model's tasks until condition holds.
    bool awaitNetwork(const std::function<bool()>& condition) {
        // The executor runs inside the condition, so tasks woken by a reply go on at each turn
        // before the question is asked. Spinning the event loop alone would leave them waiting.
        return testing::spinUntil([&] {
            executor.runUntilIdle();
            return condition();
        });
    }
    // The launch steps: the check they start ends before any clock moves, so it is dated at the
    // clock's reading now; then the start and the import are driven to their end.
    void launchChecking(AppModel& model, AppLifecycle& lifecycle, const std::function<bool()>& checked) {
        // Spawned instead of run to its end, so that the check can be waited for before the rest
        // of the launch is driven.
        auto handle = async::spawn(executor, lifecycle.launch());
        testing::require(awaitNetwork(checked), "the update check never came to its end");
        driveUntil([&] { return handle.isFinished(); });
        handle.get();
        // The import can outlast launch(), so it is waited for separately, both while it runs and
        // while its task is still held.
        driveUntil([&] { return !model.library().isSyncing() && !model.library().hasSyncTask(); });
    }
    // Whether a request of the model's network manager is under way (a check started).
    static bool requesting(AppModel& model) { return !model.network().findChildren<QNetworkReply*>().isEmpty(); }
    bool logged(const std::string& line) const {
        const auto& messages = sink->messages();
        return std::find(messages.begin(), messages.end(), line) != messages.end();
    }

    UpdateSiteServer server;
};

TEST_F(AppUpdateCheckTest, TheLaunchChecksAndARestartKeepsTheAnswerBesideTheSettings) {
    server.answerWith(Answer::json(listing13));
    const Date answeredAt = wallClock.now();
    {
        // The first run has a block of its own, so that its model and checker are gone before the
        // kept values are read and the second run begins.
        auto model = makeModel();
        auto updates = makeChecker(*model);
        AppLifecycle lifecycle(*model, &updates->checker());
        launchChecking(*model, lifecycle, [&] { return updates->checker().available().has_value(); });
        EXPECT_EQ(updates->checker().available()->version, "1.3");
        EXPECT_EQ(updates->checker().available()->download, server.site().downloadPage());
        EXPECT_EQ(AppUpdateChecker::offerLine(*updates->checker().available()),
                  "Version 1.3 is here: " + server.site().downloadPage().absoluteString());
        // A setting saved after the answer was written.
        model->settings().setContinuesWithStation(false);
        lifecycle.terminate();
    }
    EXPECT_EQ(server.requests().size(), 1u);
    // Opened only after the first run has ended, so the values come from what was written to
    // Preferences.
    const platform::Defaults kept(container.preferences, AppUpdateChecker::suiteName("org.lorvane.Lorvane"));
    EXPECT_EQ(kept.date(UpdateChecker::lastAnswerKey), answeredAt);
    EXPECT_EQ(kept.string(UpdateChecker::publishedKey), "1.3");

    // Fourteen days on, a restart offers what it learned at once and asks nothing.
    wallClock.set(answeredAt.addingTimeInterval(14 * day));
    auto model = makeModel();
    auto updates = makeChecker(*model);
    // There before the launch and before any request, so the offer can only come from the kept
    // answer.
    ASSERT_TRUE(updates->checker().available());
    EXPECT_EQ(updates->checker().available()->version, "1.3");
    AppLifecycle lifecycle(*model, &updates->checker());
    // No check is due, so there is none to wait for and launchChecking would never see one end.
    run(lifecycle.launch());
    // The setting saved in the first run is still there, so the checker's writes did not replace
    // it.
    EXPECT_FALSE(model->userData().settings().continuesWithStation);
    // One second short of the limit: 15 × 86,400 − 1 = 1,295,999 seconds after the answer.
    wallClock.set(answeredAt.addingTimeInterval(15 * day - 1));
    lifecycle.activate();
    executor.runUntilIdle();
    EXPECT_FALSE(requesting(*model));

    // Fifteen days after the answer the next activation asks again.
    wallClock.set(answeredAt.addingTimeInterval(15 * day));
    lifecycle.activate();
    // The server outlives both runs and its count includes the first launch, so two means one new
    // request.
    ASSERT_TRUE(awaitNetwork([&] { return server.requests().size() == 2; }));
}

TEST_F(AppUpdateCheckTest, AnOfferShowsAsACardAboveTheSessionWindowAndNotNowDeclinesIt) {
    server.answerWith(Answer::json(listing13));
    auto model = makeModel();
    auto updates = makeChecker(*model);
    AppLifecycle lifecycle(*model, &updates->checker());
    launchChecking(*model, lifecycle, [&] { return updates->checker().available().has_value(); });

    // Declared outside the block because AppWindow is given its address; the window and its
    // content go first.
    CheckerUpdateNotifier offer(updates->checker());
    {
        MainWindow window;
        AppWindow content(window, *model, {}, &offer);
        test::layOut(window, MainWindow::defaultSize);
        tamsel::UpdateNotifierView* view = content.updateView();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->card(), nullptr);
        EXPECT_TRUE(view->card()->isVisible());
        EXPECT_EQ(view->card()->update().version, "1.3");
        EXPECT_EQ(view->card()->brand().name, "Lorvane");
        const QRect card = test::geometryIn(*view->card(), *window.centralWidget());
        const QRect session = test::geometryIn(content.session(), *window.centralWidget());
        EXPECT_EQ(card.topLeft(), QPoint(16, 16));
        // QRect::right() is the last column inside, left + width − 1. With a margin of 16, a
        // window 1,000 wide has columns 0 to 999 and the card ends at 983, which is 1,000 − 17.
        EXPECT_EQ(card.right(), window.centralWidget()->width() - 17);
        // bottom() is the last row inside as well, so + 1 gives the first row under the card and +
        // 16 its padding.
        EXPECT_EQ(session.top(), card.bottom() + 1 + 16) << "the session window starts under the padded card";

        view->card()->notNowButton()->click();
        test::settle();
        EXPECT_FALSE(updates->checker().available()) << "Not now declines the offer";
        // Asked of the view again, since the click takes the card away and an earlier pointer to
        // it would be stale.
        EXPECT_EQ(view->card(), nullptr);
        EXPECT_EQ(test::geometryIn(content.session(), *window.centralWidget()).top(), 0);
    }
    lifecycle.terminate();
}

TEST_F(AppUpdateCheckTest, AnUnreachableSiteIsAskedAgainAtTheFirstActivationAnHourLater) {
    // The body is a good listing, so the test also shows that a status of 500 keeps it from
    // counting as an answer.
    server.answerWith(Answer::json(listing13, 500));
    const Date failedAt = wallClock.now();
    auto model = makeModel();
    auto updates = makeChecker(*model);
    AppLifecycle lifecycle(*model, &updates->checker());
    launchChecking(*model, lifecycle, [&] { return logged("Update check failed: unreachable"); });
    // Waits until the failed reply is gone; left over, it would pass for a new request in the
    // first step below.
    ASSERT_TRUE(awaitNetwork([&] { return !requesting(*model); }));
    EXPECT_FALSE(updates->checker().available());
    // A failure leaves no date of a last answer, so it does not start the fifteen-day wait.
    EXPECT_FALSE(platform::Defaults(container.preferences, AppUpdateChecker::suiteName("org.lorvane.Lorvane"))
                     .date(UpdateChecker::lastAnswerKey));

    struct Step {
        double secondsAfterFailure;
        std::size_t requests;
    };
    // 59 × 60 = 3,540 and 3,599 seconds are still within the hour and ask nothing; 3,600 is the
    // first that asks. The request counts are running totals that include the launch's own.
    for (const Step& step : {Step{59 * 60, 1}, Step{3'599, 1}, Step{3'600, 2}}) {
        SCOPED_TRACE(step.secondsAfterFailure);
        // Counted from the failure each time, so the steps do not add up.
        wallClock.set(failedAt.addingTimeInterval(step.secondsAfterFailure));
        lifecycle.activate();
        executor.runUntilIdle();
        EXPECT_EQ(requesting(*model), step.requests == 2);
        if (step.requests == 2) {
            // The reply object exists as soon as the check starts, but the server sees the request
            // only once the event loop turns.
            ASSERT_TRUE(awaitNetwork([&] { return server.requests().size() == 2; }));
        }
        EXPECT_EQ(server.requests().size(), step.requests);
    }
    lifecycle.terminate();
}

}  // namespace
}  // namespace app_update_check_test
}  // namespace lorvane
