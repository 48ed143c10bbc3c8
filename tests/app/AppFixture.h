// The application model over a temporary data home, the demo music form (in its own container beside
// the account's), a manual executor and
// manual clocks, with helpers that run its tasks to their end.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include "Lorvane/app/AppLifecycle.h"
#include "Lorvane/app/AppModel.h"
#include "Lorvane/app/ContainerBootstrap.h"
#include "Lorvane/app/DataHome.h"
#include "Platform/music/DemoCatalog.h"
#include "Platform/music/MusicTokens.h"
#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "support/RunOnEventLoop.h"
#include "support/ScratchFolder.h"

namespace lorvane::testing {

class AppFixture : public ::testing::Test {
protected:
    std::unique_ptr<AppModel> makeModel(LorvaneExecutionProfile profile = LorvaneExecutionProfile::standard) {
        return makeModelIn(scratch.path(), profile);
    }
    // A model's parts on this fixture's log, executor and clocks, over a data home.
    AppModel::Environment modelEnvironment(const std::filesystem::path& dataHome) {
        AppModel::Environment environment;
        environment.dataHome = dataHome;
        environment.logSink = sink;
        environment.executor = &executor;
        environment.clock = &clock;
        environment.wallClock = &wallClock;
        return environment;
    }
    // A model over another data home: another machine of the same user.
    std::unique_ptr<AppModel> makeModelIn(const std::filesystem::path& dataHome,
                                          LorvaneExecutionProfile profile = LorvaneExecutionProfile::standard) {
        AppModel::Environment environment = modelEnvironment(dataHome);
        environment.executionProfile = profile;
        if (configure) configure(environment);
        auto model = std::make_unique<AppModel>(std::move(environment));
        writing.emplace_back(&model->userData());
        networks.emplace_back(&model->network());
        return model;
    }
    // Waits for the store writers of the models still alive and settles their saves' results.
    void flushWrites() {
        for (const QPointer<UserData>& data : writing) {
            if (data) data->waitForWrites();
        }
    }

    // Runs queued work, moving the manual clocks a second at a time while something waits on them.
    void driveUntil(const std::function<bool()>& done, int seconds = 3600) {
        using namespace std::chrono_literals;
        for (int i = 0; i < seconds && !done(); ++i) {
            settle(done);
            if (done()) break;
            clock.advance(1s);
            wallClock.advance(1);
        }
        executor.runUntilIdle();
        testing::require(done(), "what the test drove the model to never came");
    }
    // Runs queued work; over the network also the sockets, until neither moves, so the clocks
    // move only while everything waits on them.
    void settle(const std::function<bool()>& done) {
        using namespace std::chrono_literals;
        if (!overNetwork) {
            // A task that awaits a save goes on once the writer told its outcome.
            do {
                flushWrites();
            } while (executor.runUntilIdle() > 0 && !done());
            return;
        }
        const QDeadlineTimer deadline(testing::realIOLimit);
        for (int quiet = 0; quiet < 2 && !done();) {
            flushWrites();
            const std::size_t ran = executor.runUntilIdle();
            const bool woke = testing::spinUntil([&] { return executor.pendingCount() > 0; }, 5ms);
            // A request still on the wire is no quiet: on a loaded machine its answer can take longer
            // than any short window, and moving the clocks meanwhile would time it out.
            const bool onTheWire = requestsInFlight();
            testing::require(!onTheWire || !deadline.hasExpired(), "a request to the loopback server never ended");
            quiet = (ran == 0 && !woke && !onTheWire) ? quiet + 1 : 0;
        }
    }
    bool requestsInFlight() const {
        for (const QPointer<QNetworkAccessManager>& network : networks) {
            if (!network) continue;
            // Each reply is the child of the manager that sent it.
            for (const QNetworkReply* reply : network->findChildren<QNetworkReply*>()) {
                if (reply->isRunning()) return true;
            }
        }
        return false;
    }
    void run(async::Task<void> task) {
        auto handle = async::spawn(executor, std::move(task));
        driveUntil([&] { return handle.isFinished(); });
        handle.get();
    }
    // The launch steps, then the import they start, to their end.
    void launch(AppModel& model) {
        AppLifecycle lifecycle(model);
        run(lifecycle.launch());
        driveUntil([&] { return !model.library().isSyncing() && !model.library().hasSyncTask(); });
    }
    // What a first start leaves in either music form: the container's marker, access, the demo
    // library imported with its counts and in the store, and a home read that answers.
    void expectFirstStartImported(AppModel& model, const platform::DemoCatalog& demo) {
        EXPECT_EQ(test::ScratchFolder::read(model.container().applicationSupport / ContainerBootstrap::markerFileName),
                  ContainerBootstrap::markerContents);
        EXPECT_TRUE(model.access().isAuthorized());
        EXPECT_EQ(model.access().musicAccess(), MusicAccessState::available);
        EXPECT_FALSE(model.state().errorMessage()) << *model.state().errorMessage();

        const LibraryImportStatus& status = model.library().importStatus();
        ASSERT_TRUE(status.is<LibraryImportStatus::Completed>());
        const LibraryImportTotals totals = std::get<LibraryImportStatus::Completed>(status.value()).totals;
        EXPECT_EQ(totals.songs, std::int64_t(demo.librarySongs.size()));
        EXPECT_EQ(totals.albums, std::int64_t(demo.libraryAlbums.size()));
        EXPECT_EQ(totals.playlists, std::int64_t(demo.libraryPlaylists.size()));
        EXPECT_GT(totals.artists, 0);
        EXPECT_EQ(storedSnapshot(model.container()).library.size(), demo.librarySongs.size());

        auto home = async::spawn(executor, model.catalog().home());
        driveUntil([&] { return home.isFinished(); });
        EXPECT_FALSE(home.get().resources.empty());
    }
    static UserSnapshot storedSnapshot(const Container& container) {
        LocalStore store(LocalStore::Location::inContainer(container));
        return store.load();
    }

    // Changes the model's environment before it is built (tokens, the web API's root).
    std::function<void(AppModel::Environment&)> configure;
    // Sets both tokens and points the web form at `apiRoot`, as a signed-in user's start would.
    static void signIn(AppModel::Environment& environment, const platform::MusicAPIRoot& apiRoot) {
        environment.process.insert(QString::fromUtf8(platform::MusicTokens::developerTokenVariable.data()),
                                   "developer");
        environment.process.insert(QString::fromUtf8(platform::MusicTokens::musicUserTokenVariable.data()), "user");
        environment.apiRoot = apiRoot;
    }
    // The web form talks to a loopback server: its sockets need the event loop.
    bool overNetwork = false;
    test::ScratchFolder scratch;
    // The account's container, which the web form uses, and the demo form's own beside it.
    Container accountContainer = Container::at(scratch.path() / "org.lorvane.Lorvane");
    Container container = Container::at(DataHome::demo(scratch.path(), "org.lorvane.Lorvane") / "org.lorvane.Lorvane");
    async::ManualExecutor executor;
    async::ManualClock clock{executor};
    std::vector<QPointer<UserData>> writing;
    std::vector<QPointer<QNetworkAccessManager>> networks;
    ManualWallClock wallClock{Date(800000000)};
    std::shared_ptr<RecordingLogSink> sink = std::make_shared<RecordingLogSink>();
};

}  // namespace lorvane::testing
