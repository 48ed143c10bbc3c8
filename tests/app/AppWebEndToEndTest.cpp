// The first start in the web form: with both tokens the application reads a loopback web API that
// serves the demo catalog's pages, and imports the same library the demo form does, keeping none
// of the API's answers on disk.
#include <gtest/gtest.h>

#include <QNetworkDiskCache>

#include "AppFixture.h"
#include "Lorvane/artwork/ArtworkSetup.h"
#include "Platform/music/DemoWebPages.h"
#include "Platform/music/MusicTokens.h"
#include "support/FakeAppleMusicAPI.h"

namespace lorvane {
namespace {

using testing::FakeAppleMusicAPI;

class AppWebEndToEndTest : public testing::AppFixture {
protected:
    AppWebEndToEndTest() {
        overNetwork = true;
        api.serveDemo(pages);
        configure = [this](AppModel::Environment& environment) {
            environment.process.insert(QString::fromUtf8(platform::MusicTokens::developerTokenVariable.data()),
                                       "developer");
            environment.process.insert(QString::fromUtf8(platform::MusicTokens::musicUserTokenVariable.data()),
                                       "user");
            environment.apiRoot = api.root();
        };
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
    cache.setCacheDirectory(QString::fromStdString(ArtworkSetup::cacheFolder(container.root).string()));
    for (const testing::HttpRequest& request : api.requests()) {
        const QUrl address(QString::fromStdString(api.url(request.target.toStdString()).absoluteString()));
        EXPECT_FALSE(cache.metaData(address).isValid()) << request.target.toStdString();
    }
    EXPECT_EQ(cache.cacheSize(), 0);
}

}  // namespace
}  // namespace lorvane
