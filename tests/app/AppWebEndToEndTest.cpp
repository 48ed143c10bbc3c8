// The first start in the web form: with both tokens the application reads a loopback web API that
// serves the demo catalog's pages, and imports the same library the demo form does, keeping none
// of the API's answers on disk; a start without tokens between two with them keeps to its own data.
#include <gtest/gtest.h>

#include <QNetworkDiskCache>

#include "AppFixture.h"
#include "Lorvane/artwork/ArtworkSetup.h"
#include "Platform/music/DemoWebPages.h"
#include "Platform/music/MusicTokens.h"
#include "support/FakeAppleMusicAPI.h"

namespace lorvane {
namespace app_web_end_to_end_test {
namespace {

using testing::FakeAppleMusicAPI;

class AppWebEndToEndTest : public testing::AppFixture {
protected:
    AppWebEndToEndTest() {
        overNetwork = true;
        api.serveDemo(pages);
        configure = [this](AppModel::Environment& environment) { signIn(environment, api.root()); };
    }

    FakeAppleMusicAPI api;
    platform::DemoCatalog demo;
    platform::DemoWebPages pages{demo};
};

TEST_F(AppWebEndToEndTest, AFirstStartWithTokensImportsTheLibraryFromTheWebAPI) {
    auto model = makeModel();
    ASSERT_FALSE(model->isDemo());
    launch(*model);

    expectFirstStartImported(*model, demo);
    EXPECT_FALSE(api.requests().empty());
}

TEST_F(AppWebEndToEndTest, NoAnswerOfTheWebAPILandsInTheArtworkDiskCache) {
    auto model = makeModel();
    launch(*model);
    ASSERT_FALSE(api.requests().empty());

    QNetworkDiskCache cache;
    cache.setCacheDirectory(QString::fromStdString(ArtworkSetup::cacheFolder(accountContainer.root).string()));
    for (const testing::HttpRequest& request : api.requests()) {
        const QUrl address(QString::fromStdString(api.url(request.target.toStdString()).absoluteString()));
        EXPECT_FALSE(cache.metaData(address).isValid()) << request.target.toStdString();
    }
    EXPECT_EQ(cache.cacheSize(), 0);
}

// The user's own marks on a song of the library: a like, a local playlist holding it, a listening.
void markFirstSong(UserData& userData, Date at) {
    UserSnapshot snapshot = userData.snapshot();
    ASSERT_FALSE(snapshot.library.empty());
    const Track song = snapshot.library[0];
    TrackPreference like{song, TrackAffinity::neutral, {}, {}, {}};
    like.setLiked(at);
    snapshot.preferences.push_back(like);
    snapshot.playlists.push_back(LocalPlaylist{UUID::random(), "Kept", {QueueEntry{UUID::random(), song}}, at, at});
    snapshot.history.push_back(ListeningSession{UUID::random(), song, at, std::nullopt, 0});
    const SaveResult saved = userData.saveSnapshot(std::move(snapshot), false);
    userData.waitForWrites();
    ASSERT_TRUE(saved.isDurable());
}

TEST_F(AppWebEndToEndTest, AStartWithoutTokensKeepsToTheDemosContainerAndLeavesTheAccountsDataAsItWas) {
    const auto tokens = configure;
    UserSnapshot account;
    {
        auto model = makeModel();
        launch(*model);
        ASSERT_EQ(model->container().root, accountContainer.root);
        markFirstSong(model->userData(), wallClock.now());
        account = storedSnapshot(accountContainer);
        ASSERT_EQ(account.preferences.size(), 1u);
    }
    {
        configure = nullptr;
        auto demo = makeModel();
        ASSERT_TRUE(demo->isDemo());
        launch(*demo);
        EXPECT_NE(demo->container().root, accountContainer.root);
        EXPECT_TRUE(demo->userData().snapshot().preferences.empty()) << "the account's likes stay out of the demo";
        EXPECT_TRUE(demo->userData().snapshot().playlists.empty());
        markFirstSong(demo->userData(), wallClock.now());
    }
    EXPECT_EQ(storedSnapshot(accountContainer), account);

    configure = tokens;
    auto again = makeModel();
    launch(*again);
    const UserSnapshot& current = again->userData().snapshot();
    EXPECT_EQ(current.library.size(), account.library.size());
    EXPECT_EQ(current.preferences, account.preferences);
    EXPECT_EQ(current.playlists, account.playlists);
    EXPECT_EQ(current.history, account.history);
    const UserSnapshot demoKept = storedSnapshot(container);
    EXPECT_EQ(demoKept.preferences.size(), 1u) << "the demo's like stays in its own container";
    EXPECT_EQ(demoKept.playlists.size(), 1u);
}

}  // namespace
}  // namespace app_web_end_to_end_test
}  // namespace lorvane
