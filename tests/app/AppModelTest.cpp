// The composition root over a temporary container: which music form (and which container: the
// account's, or the demo's own beside it) the tokens choose, and that the store lands in the
// container's Application Support once started.
#include <gtest/gtest.h>

#include <QProcessEnvironment>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Lorvane/app/AppModel.h"
#include "Lorvane/app/DataHome.h"
#include "Lorvane/storage/LocalStore.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "Platform/music/DemoMusicAccount.h"
#include "Platform/music/DemoMusicDataClient.h"
#include "Platform/music/MusicAuthorizationStatus.h"
#include "Platform/music/MusicDataRequest.h"
#include "Platform/music/MusicTokens.h"
#include "Platform/music/WebMusicAccount.h"
#include "Platform/music/WebMusicDataClient.h"
#include "Platform/music/WebMusicService.h"
#include "support/RunOnEventLoop.h"
#include "support/ScratchFolder.h"

namespace lorvane {
namespace app_model_test {
namespace {

using platform::MusicTokens;

// Builds an AppModel over a scratch folder with a hand-made process environment and checks which
// account, data client, music service, container and sync folder come out. The two containers of
// the fixture name the places where the account's and the demo's files are expected, so a test can
// put a tokens file or a stored snapshot there before the model is made, or look for files
// afterwards. Work that suspends goes through runOnEventLoop with the model's own executor.
// Nothing is opened or repaired until a test runs start(), so the cases about the chosen form need
// only the constructor.
class AppModelTest : public ::testing::Test {
protected:
    std::unique_ptr<AppModel> makeModel(const QProcessEnvironment& environment) {
        AppModel::Environment modelEnvironment;
        modelEnvironment.dataHome = scratch.path();
        modelEnvironment.process = environment;
        modelEnvironment.logSink = std::make_shared<RecordingLogSink>();
        return std::make_unique<AppModel>(std::move(modelEnvironment));
    }

    // The environment starts empty, not as a copy of the system's, so tokens set on the machine
    // that runs the tests cannot change a result. A nullopt leaves its variable out altogether,
    // while a blank string is inserted as it is, which lets the cases tell an unset token from a
    // blank one.
    static QProcessEnvironment environmentWith(std::optional<std::string> developer, std::optional<std::string> user) {
        QProcessEnvironment environment;
        if (developer) {
            // Only the pointer is passed, so fromUtf8 reads up to a zero byte: the constant has to
            // be zero-terminated.
            environment.insert(QString::fromUtf8(MusicTokens::developerTokenVariable.data()),
                               QString::fromStdString(*developer));
        }
        if (user) {
            environment.insert(QString::fromUtf8(MusicTokens::musicUserTokenVariable.data()),
                               QString::fromStdString(*user));
        }
        return environment;
    }

    // Stays above the two containers, because members are initialised in the order they are
    // declared and both paths are computed from this one.
    test::ScratchFolder scratch;
    Container accountContainer = Container::at(scratch.path() / "org.lorvane.Lorvane");
    // Ends in the same folder name as the account's container and differs only in the data home
    // above it.
    Container demoContainer = Container::at(DataHome::demo(scratch.path(), "org.lorvane.Lorvane") / "org.lorvane.Lorvane");
};

TEST_F(AppModelTest, WithoutTokensTheDemoFormAnswersItsStorefrontAndTheStartOpensTheStoreInApplicationSupport) {
    auto model = makeModel(QProcessEnvironment());
    EXPECT_TRUE(model->isDemo());
    // Casting the pointer gives nullptr for another type instead of throwing, so a wrong form
    // shows up as a failed expectation.
    EXPECT_NE(dynamic_cast<platform::DemoMusicAccount*>(&model->account()), nullptr);
    EXPECT_NE(dynamic_cast<platform::DemoMusicDataClient*>(&model->dataClient()), nullptr);
    EXPECT_EQ(model->account().authorizationStatus(), platform::MusicAuthorizationStatus::authorized);

    auto& client = model->dataClient();
    // Capturing by reference is enough here: runOnEventLoop comes back with the response, so the
    // coroutine has ended while client and the lambda are still alive.
    const auto response = testing::runOnEventLoop(model->executor(), [&]() -> async::Task<platform::MusicDataResponse> {
        co_return co_await client.response(
            platform::MusicDataRequest(*client.apiRoot().resolve(std::string(platform::WebMusicAccount::storefrontPath))));
    });
    EXPECT_EQ(json::parse(response.data)["data"][0]["id"], "us");

    // Looked for before the start as well as after it, so that the file is put down to start() and
    // not to the constructor.
    EXPECT_FALSE(std::filesystem::exists(demoContainer.applicationSupport / "Lorvane" / "Lorvane.store"));
    testing::runOnEventLoop(model->executor(), model->start());
    EXPECT_TRUE(std::filesystem::exists(demoContainer.applicationSupport / "Lorvane" / "Lorvane.store"));
}

TEST_F(AppModelTest, BothTokensChooseTheWebFormAndAnythingLessTheDemo) {
    struct Case {
        const char* name;
        std::optional<std::string> developer;
        std::optional<std::string> user;
        std::optional<std::string> file;  // the tokens file in Preferences
        bool web;
    };
    // The web form needs one token of each kind, from either source: "one from each" takes the
    // developer token from the environment and the user token from the file. Two spaces count as
    // no token, so "blank tokens" ends in the demo.
    const Case cases[] = {
        {"both in the environment", "developer", "user", std::nullopt, true},
        {"both in the tokens file", std::nullopt, std::nullopt,
         R"({"developerToken": "developer", "musicUserToken": "user"})", true},
        {"one from each", "developer", std::nullopt, R"({"musicUserToken": "user"})", true},
        {"developer token only", "developer", std::nullopt, std::nullopt, false},
        {"user token only", std::nullopt, "user", std::nullopt, false},
        {"blank tokens", "  ", "  ", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tokensFile = accountContainer.preferences / std::string(MusicTokens::fileName);
        // The cases share one scratch folder, so the file of the case before has to go. Without
        // this, "developer token only" would find the user token left by "one from each" and
        // choose the web form. A file that is not there is no error.
        std::filesystem::remove(tokensFile);
        if (c.file) test::ScratchFolder::write(tokensFile, *c.file);
        auto model = makeModel(environmentWith(c.developer, c.user));
        EXPECT_EQ(model->isDemo(), !c.web);
        // Container, account, client and service have to switch together; each is compared with
        // c.web in both directions, so a web part in a demo case fails too.
        EXPECT_EQ(model->container().root, (c.web ? accountContainer : demoContainer).root);
        EXPECT_EQ(dynamic_cast<platform::WebMusicAccount*>(&model->account()) != nullptr, c.web);
        EXPECT_EQ(dynamic_cast<platform::WebMusicDataClient*>(&model->dataClient()) != nullptr, c.web);
        EXPECT_EQ(dynamic_cast<platform::WebMusicService*>(&model->musicService()) != nullptr, c.web);
    }
}

TEST_F(AppModelTest, TheStartRepairsHistoryArtworkFromTheLibraryAndSavesTheRepair) {
    const URL trusted = *URL::make("https://is1.mzstatic.com/a.jpg");
    Track song(Track::Parts{.id = ResourceID{"1", ResourceKind::song, ResourceOrigin::catalog}, .title = "A"});
    UserSnapshot stored;
    // The session takes the song before artworkURL is set and the library takes it afterwards, so
    // the two entries share an ID and differ in the artwork.
    stored.history.push_back(ListeningSession{UUID::random(), song, Date(0), std::nullopt, 0});
    song.artworkURL = trusted;
    stored.library.push_back(song);
    // The temporary store is destroyed at the end of this statement, before the model opens the
    // same location.
    LocalStore(LocalStore::Location::inContainer(demoContainer)).save(stored);

    auto model = makeModel(QProcessEnvironment());
    testing::runOnEventLoop(model->executor(), model->start());
    // Stops the test on an empty history, which the next line would index out of range.
    ASSERT_EQ(model->userData().snapshot().history.size(), 1u);
    EXPECT_EQ(model->userData().snapshot().history[0].track.artworkURL, trusted);
    // Read through a new store while the model is still alive, so the repair has to be in the file
    // already and cannot come from a write at the model's end.
    const UserSnapshot reloaded = LocalStore(LocalStore::Location::inContainer(demoContainer)).load();
    EXPECT_EQ(reloaded.history[0].track.artworkURL, trusted) << "the repair is saved before it is published";
}

// Whether the user's data syncs, which "Start over" tells the user: only the release build with an
// Apple Music account and a chosen folder, never the demo, sample mode, sandbox validation or a
// development build.
TEST_F(AppModelTest, TheDataSyncsThroughTheChosenFolderOnlyInTheReleaseBuildWithAnAccount) {
    struct Case {
        const char* name;
        bool tokens;
        bool folder;
        std::optional<std::string> bundleIdentifier;
        bool sampleMode;
        LorvaneExecutionProfile profile;
        bool syncs;
    };
    const auto standard = LorvaneExecutionProfile::standard;
    // The first row has everything that syncing needs, and each later row changes one thing in it,
    // so the name of a failing row points at the condition that broke.
    const Case cases[] = {
        {"release, account, folder", true, true, "org.lorvane.Lorvane", false, standard, true},
        {"no folder", true, false, "org.lorvane.Lorvane", false, standard, false},
        {"the demo", false, true, "org.lorvane.Lorvane", false, standard, false},
        {"a development build", true, true, "org.lorvane.Lorvane.dev", false, standard, false},
        {"sample mode", true, true, "org.lorvane.Lorvane", true, standard, false},
        {"sandbox validation", true, true, "org.lorvane.Lorvane", false, LorvaneExecutionProfile::sandboxValidation,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment process = c.tokens ? environmentWith("developer", "user") : QProcessEnvironment();
        // The test does not create this folder; the model has to report the path just as the
        // variable gave it.
        const std::filesystem::path folder = scratch.path() / "shared";
        if (c.folder) process.insert("LORVANE_CLOUD_FOLDER", QString::fromStdString(folder.string()));
        // Filled in here and not by makeModel, which leaves the bundle identifier, the sample mode
        // and the profile at their defaults.
        AppModel::Environment environment;
        environment.dataHome = scratch.path();
        environment.process = process;
        environment.logSink = std::make_shared<RecordingLogSink>();
        environment.bundleIdentifier = c.bundleIdentifier;
        environment.sampleMode = c.sampleMode;
        environment.executionProfile = c.profile;
        AppModel model(std::move(environment));
        // Not syncing has to be an absent folder, not an empty path.
        EXPECT_EQ(model.syncFolder(), c.syncs ? std::optional(folder) : std::nullopt);
    }
}

}  // namespace
}  // namespace app_model_test
}  // namespace lorvane
