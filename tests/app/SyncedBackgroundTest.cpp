// The window background travels between two machines, each with its own container, that share one
// cloud folder; without a cloud folder it stays on its machine, and the demo's never travels.
// Settings suites that cannot be read are set aside and said once.
#include <gtest/gtest.h>

#include <algorithm>

#include "AppFixture.h"
#include "Platform/cloud/CloudAccount.h"
#include "Platform/cloud/CloudFolder.h"
#include "Platform/music/DemoWebPages.h"
#include "Platform/music/MusicTokens.h"
#include "support/FakeAppleMusicAPI.h"

namespace lorvane {
namespace synced_background_test {
namespace {

// Two homes stand for two machines: makeModel builds on the fixture's own, otherMachine on
// otherHome. Both get the same cloud path, so a setting can pass between them only through that
// folder.
class SyncedBackgroundTest : public testing::AppFixture {
protected:
    // Each machine signed in (the web form over a loopback API) and sharing the cloud folder.
    SyncedBackgroundTest() {
        overNetwork = true;
        api.serveDemo(pages);
        platform::CloudAccount(cloud.path()).userRecordName();
        // Tests that need a machine set up differently replace this function before they make its
        // model.
        configure = [this](AppModel::Environment& environment) {
            signIn(environment, api.root());
            chooseCloudFolder(environment);
        };
    }

    void chooseCloudFolder(AppModel::Environment& environment) const {
        // The folder is named by a variable in the model's own environment, so the test program's
        // environment stays as it is.
        environment.process.insert(QString::fromUtf8(platform::CloudFolder::variable.data()),
                                   QString::fromStdString(cloud.path().string()));
    }

    // The other machine: its own data home, the same cloud folder unless told otherwise.
    std::unique_ptr<AppModel> otherMachine(bool withCloudFolder = true) {
        // The replacement is not undone, so models made later also lack the cloud folder. The
        // first machine's model has to be made before this call.
        if (!withCloudFolder) {
            configure = [this](AppModel::Environment& environment) { signIn(environment, api.root()); };
        }
        return makeModelIn(otherHome.path());
    }

    testing::FakeAppleMusicAPI api;
    platform::DemoCatalog demo;
    // Built from demo, which must therefore be declared above it.
    platform::DemoWebPages pages{demo};
    test::ScratchFolder cloud;
    test::ScratchFolder otherHome;
};

TEST_F(SyncedBackgroundTest, TheBackgroundChosenOnOneMachineIsTheOtherMachinesAtItsStart) {
    auto first = makeModel();
    run(first->start());
    ASSERT_TRUE(first->userData().settingsLoaded());
    first->settings().setBackground(AppBackground::aurora);
    // Saving goes on after setBackground returns; running the executor dry finishes it before the
    // other machine starts.
    executor.runUntilIdle();
    EXPECT_EQ(first->userData().settings().background, AppBackground::aurora);

    auto second = otherMachine();
    run(second->start());
    EXPECT_EQ(second->userData().settings().background, AppBackground::aurora);

    second->settings().setBackground(AppBackground::jade);
    executor.runUntilIdle();
    // The first model is gone before another opens the same container. The last choice made on
    // this machine was aurora, so the jade read below must have come from the other one.
    first.reset();
    auto firstAgain = makeModel();
    run(firstAgain->start());
    EXPECT_EQ(firstAgain->userData().settings().background, AppBackground::jade);
}

TEST_F(SyncedBackgroundTest, WithoutACloudFolderTheBackgroundStaysOnItsMachine) {
    auto first = makeModel();
    run(first->start());
    first->settings().setBackground(AppBackground::ocean);
    executor.runUntilIdle();

    auto second = otherMachine(false);
    run(second->start());
    EXPECT_EQ(second->userData().settings().background, AppBackground::none);
}

TEST_F(SyncedBackgroundTest, TheDemosBackgroundStaysOutOfTheCloudFolder) {
    // Leaving out signIn makes this model the demo. The cloud folder is still set, so its absence
    // cannot be why the background stays at home.
    configure = [this](AppModel::Environment& environment) { chooseCloudFolder(environment); };
    auto demo = makeModel();
    ASSERT_TRUE(demo->isDemo());
    run(demo->start());
    demo->settings().setBackground(AppBackground::aurora);
    executor.runUntilIdle();
    EXPECT_EQ(demo->userData().settings().background, AppBackground::aurora);

    // Set again with signIn, since otherMachine keeps the current function when it is called with
    // its default; otherwise the second model would be a demo too.
    configure = [this](AppModel::Environment& environment) {
        signIn(environment, api.root());
        chooseCloudFolder(environment);
    };
    auto account = otherMachine();
    run(account->start());
    EXPECT_EQ(account->userData().settings().background, AppBackground::none);
}

TEST_F(SyncedBackgroundTest, AnUnreadableSettingsSuiteIsSetAsideAndSaidOnce) {
    // Written before the model is made, so that its start meets the broken JSON.
    test::ScratchFolder::write(accountContainer.preferences / "org.lorvane.Lorvane.json", "{ not a suite");
    auto model = makeModel();
    run(model->start());
    const auto aside = accountContainer.preferences / "org.lorvane.Lorvane.json.unreadable";
    EXPECT_TRUE(std::filesystem::exists(aside));
    const auto lines = sink->messages();
    // Counts the log lines that name the new path: none would mean the user was not told, two that
    // it was repeated.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.find(aside.string()) != std::string::npos; }),
              1);
    // The start still completes, with the default background in place of the unreadable one.
    EXPECT_TRUE(model->userData().settingsLoaded());
    EXPECT_EQ(model->userData().settings().background, AppBackground::none);
}

}  // namespace
}  // namespace synced_background_test
}  // namespace lorvane
