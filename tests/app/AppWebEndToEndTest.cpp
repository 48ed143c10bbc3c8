// The first start in the web form: with both tokens the application reads a loopback web API that
// serves the demo catalog's pages, and imports the same library the demo form does.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppFixture.h"
#include "Lorvane/app/ContainerBootstrap.h"
#include "Platform/music/DemoCatalog.h"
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

    EXPECT_EQ(test::ScratchFolder::read(container.applicationSupport / ContainerBootstrap::markerFileName),
              ContainerBootstrap::markerContents);
    EXPECT_TRUE(model->isAuthorized());
    EXPECT_EQ(model->musicAccess(), MusicAccessState::available);
    EXPECT_FALSE(model->errorMessage()) << *model->errorMessage();

    const LibraryImportStatus& status = model->library().importStatus();
    ASSERT_TRUE(status.is<LibraryImportStatus::Completed>());
    const LibraryImportTotals totals = std::get<LibraryImportStatus::Completed>(status.value()).totals;
    EXPECT_EQ(totals.songs, std::int64_t(demo.librarySongs.size()));
    EXPECT_EQ(totals.albums, std::int64_t(demo.libraryAlbums.size()));
    EXPECT_EQ(totals.playlists, std::int64_t(demo.libraryPlaylists.size()));
    EXPECT_EQ(storedSnapshot(container).library.size(), demo.librarySongs.size());
    EXPECT_FALSE(api.requests().empty());

    auto home = async::spawn(executor, model->catalog().home());
    driveUntil([&] { return home.isFinished(); });
    EXPECT_FALSE(home.get().resources.empty());
}

}  // namespace
}  // namespace lorvane
