// The program's launch over a temporary data home, the demo form, manual clocks and a loopback
// update site: the window is drawn before the model is built, a window never drawn holds the model
// back only for a while, the update offer goes to the status lines, and a snapshot run or a build
// that names no site has no checker and asks no one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QEvent>
#include <QNetworkReply>

#include "AppFixture.h"
#include "Lorvane/app/AppLaunch.h"
#include "support/UpdateSiteServer.h"

namespace lorvane {
namespace app_launch_test {
namespace {

using tamsel::testing::UpdateSiteServer;

// Swallows the window's paints while it withholds them, as a window manager that never maps the
// window leaves it; installed after the launch's own filter, it sees each event first.
class WithheldFrames final : public QObject {
public:
    int withheld = 0;
    bool withholding = true;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (!withholding || event->type() != QEvent::Paint) return false;
        ++withheld;
        return true;
    }
};

class AppLaunchTest : public testing::AppFixture {
protected:
    AppLaunchTest() {
        overNetwork = true;
        server.answerWith(UpdateSiteServer::Answer::json(R"({"format":1,"apps":{"lorvane":"1.3"}})"));
    }

    AppLaunch::Environment environment(std::vector<std::string> arguments) {
        AppLaunch::Environment environment;
        environment.model = modelEnvironment(scratch.path());
        environment.arguments = std::move(arguments);
        environment.version = "1.2";
        environment.updateSite = server.site();
        environment.printStatus = [this](const std::string& line) { printed.push_back(line); };
        environment.printAlert = [this](const std::string& line) { alerts.push_back(line); };
        return environment;
    }
    // Shows the window and runs the launch steps the drawn window starts to their end.
    void launch(AppLaunch& launch) {
        record(launch);
        launch.show();
        EXPECT_FALSE(launch.model());
        testing::require(testing::spinUntil([&] { return launch.model() != nullptr; }), "the model was never built");
        startedAll(launch);
    }
    void record(AppLaunch& launch) {
        QObject::connect(&launch, &AppLaunch::windowShown, [&] { events.push_back(launch.model() ? "shown, model" : "shown"); });
        QObject::connect(&launch, &AppLaunch::modelBuilt, [&] {
            events.push_back(launch.window().isVisible() ? "built, visible" : "built");
        });
    }
    // Runs the launch steps of a built model to their end.
    void startedAll(AppLaunch& launch) {
        AppModel& model = *launch.model();
        testing::require(testing::spinUntil([&] { return launch.content() != nullptr; }), "the content was never built");
        driveUntil([&] {
            return model.userData().settingsLoaded() && model.library().importStatus().is<LibraryImportStatus::Completed>();
        });
    }
    std::size_t unshownLines() const {
        const std::vector<std::string> messages = sink->messages();
        return std::count_if(messages.begin(), messages.end(), [](const std::string& message) {
            return message.starts_with("The window has not been shown within 5 seconds");
        });
    }

    UpdateSiteServer server;
    std::vector<std::string> printed;
    std::vector<std::string> alerts;
    std::vector<std::string> events;
};

TEST_F(AppLaunchTest, TheWindowIsDrawnBeforeTheModelIsBuiltAndAnOfferIsPrinted) {
    AppLaunch launch(environment({"lorvane"}));
    this->launch(launch);
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "built, visible"}));
    ASSERT_TRUE(launch.updateChecker());
    ASSERT_TRUE(testing::spinUntil([&] {
        executor.runUntilIdle();
        return launch.updateChecker()->available().has_value();
    }));
    const std::string offer = "Version 1.3 is here: " + server.site().downloadPage().absoluteString();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), offer), 1);
    EXPECT_EQ(server.requests().size(), 1u);

    // Once the window can show an alert, the alert is not printed as well.
    launch.model()->state().setErrorMessage("Disliked and resting songs do not play automatically.");
    EXPECT_TRUE(alerts.empty());
}

TEST_F(AppLaunchTest, AWindowNeverDrawnHoldsTheModelBackForAWhileAndIsSaidOnce) {
    AppLaunch launch(environment({"lorvane"}));
    WithheldFrames frames;
    launch.window().installEventFilter(&frames);
    record(launch);
    launch.show();
    testing::require(testing::spinUntil([&] { return frames.withheld > 0; }), "the window never asked for a frame");

    clock.advance(AppLaunch::firstFrameWait - std::chrono::milliseconds(1));
    EXPECT_FALSE(launch.model());
    EXPECT_EQ(unshownLines(), 0u);
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(launch.model());
    EXPECT_EQ(unshownLines(), 1u);
    AppModel* built = launch.model();

    // A frame that comes at last, before the content covers the window, builds nothing again.
    frames.withholding = false;
    launch.window().repaint();
    startedAll(launch);
    EXPECT_EQ(events, (std::vector<std::string>{"shown, model", "built, visible"}));
    EXPECT_EQ(launch.model(), built);
    EXPECT_EQ(unshownLines(), 1u);
}

TEST_F(AppLaunchTest, ABuildThatNamesNoUpdateSiteHasNoCheckerAndAsksNoOne) {
    struct Case {
        const char* setting;
        bool site;
        std::size_t lines;  // what the log says about it
    };
    for (const Case& c : {Case{"", false, 0}, Case{"https://updates.example", true, 0}, Case{"updates", false, 1}}) {
        SCOPED_TRACE(c.setting);
        const auto log = std::make_shared<RecordingLogSink>();
        EXPECT_EQ(AppLaunch::configuredUpdateSite(c.setting, log).has_value(), c.site);
        EXPECT_EQ(log->messages().size(), c.lines);
    }

    AppLaunch::Environment unconfigured = environment({"lorvane"});
    unconfigured.updateSite = AppLaunch::configuredUpdateSite("", sink);
    AppLaunch launch(std::move(unconfigured));
    this->launch(launch);
    EXPECT_FALSE(launch.updateChecker());
    launch.lifecycle()->activate();
    executor.runUntilIdle();
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(AppLaunchTest, ASnapshotRunHasNoCheckerAndAsksTheSiteNothing) {
    AppLaunch launch(environment({"lorvane", "--snapshot-preferences"}));
    this->launch(launch);
    EXPECT_FALSE(launch.updateChecker());
    launch.lifecycle()->activate();
    executor.runUntilIdle();
    EXPECT_TRUE(launch.model()->network().findChildren<QNetworkReply*>().isEmpty());
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(std::none_of(printed.begin(), printed.end(),
                             [](const std::string& line) { return line.starts_with("Version "); }));
}

}  // namespace
}  // namespace app_launch_test
}  // namespace lorvane
