// The demo's covers: one deterministic picture per address, drawn in-process and decoded through
// the pipeline under the demo host's trust, while the artwork host stays untrusted.
#include <QThreadPool>
#include <gtest/gtest.h>

#include "Lorvane/artwork/ArtworkPipeline.h"
#include "Lorvane/artwork/ArtworkSetup.h"
#include "LorvaneAsyncQt/QtExecutor.h"
#include "Platform/artwork/DemoArtworkSource.h"
#include "Platform/music/Artwork.h"
#include "Platform/music/DemoCatalog.h"
#include "support/RunOnEventLoop.h"

namespace lorvane {
namespace demo_artwork_test {
namespace {

TEST(DemoArtworkTest, EachDemoAddressHasItsOwnCoverDecodedThroughThePipeline) {
    async::QtExecutor executor;
    QThreadPool pool;
    ArtworkSetup setup = ArtworkSetup::demo();
    ArtworkPipeline pipeline(executor, *setup.source, setup.trust, &pool);
    const platform::Artwork albumArt{platform::DemoCatalog::artworkTemplate("album", "1"), 1200, 1200};
    const platform::Artwork otherArt{platform::DemoCatalog::artworkTemplate("album", "2"), 1200, 1200};
    const URL album = *albumArt.url(320, 320);
    const URL other = *otherArt.url(320, 320);

    EXPECT_EQ(platform::DemoArtworkSource::cover(album), platform::DemoArtworkSource::cover(album));
    // Rows, headers and the sidebar ask for one cover at different sizes: each gets the same picture.
    for (const auto& [width, height] : {std::pair{60, 60}, std::pair{1200, 1200}, std::pair{640, 320}}) {
        EXPECT_EQ(platform::DemoArtworkSource::cover(*albumArt.url(width, height)), platform::DemoArtworkSource::cover(album))
            << width << "x" << height;
    }
    EXPECT_NE(platform::DemoArtworkSource::cover(album), platform::DemoArtworkSource::cover(other));

    auto ask = [&](URL url) -> async::Task<std::optional<QImage>> { co_return co_await pipeline.image(url, 120); };
    const auto cover = testing::runOnEventLoop(executor, ask(album), std::chrono::seconds(10));
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->size(), QSize(120, 120));
    EXPECT_NE(*cover, *testing::runOnEventLoop(executor, ask(other), std::chrono::seconds(10)));

    EXPECT_FALSE(pipeline.isTrusted(*URL::make("https://is1.mzstatic.com/a.jpg")));
    pool.waitForDone();
}

}  // namespace
}  // namespace demo_artwork_test
}  // namespace lorvane
