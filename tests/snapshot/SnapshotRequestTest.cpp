// The one request a snapshot run is read into, and the scene heights: switches match whole
// arguments, every value lands in its typed field, the defaults stand where nothing is given.
#include <gtest/gtest.h>

#include "Lorvane/app/LaunchOptions.h"
#include "Lorvane/snapshot/SnapshotRenderer.h"
#include "Lorvane/snapshot/SnapshotRequest.h"

namespace lorvane {
namespace snapshot_request_test {
namespace {

// Adds the output switch in front of the given arguments, because parse yields a snapshot request
// only when it is present. The list is taken by value, so the insert leaves the caller's copy
// alone. A parse error is reported without stopping the helper, which still returns whatever
// snapshot holds; callers therefore assert that it has a value before they read it.
std::optional<SnapshotRequest> requested(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "--snapshot-output=out/home.png");
    const LaunchOptions options = LaunchOptions::parse(arguments);
    EXPECT_FALSE(options.error) << options.error.value_or("");
    return options.snapshot;
}

TEST(SnapshotRequestTest, TheArgumentsAreReadOnceIntoTheTypedRequest) {
    const std::optional<SnapshotRequest> plain = requested({});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->output.string(), "out/home.png");
    EXPECT_EQ(plain->scene, "home");
    EXPECT_EQ(plain->width, 1380);
    // Height has no default number, unlike width: an absent switch leaves it empty, so "not given"
    // stays distinct from a height.
    EXPECT_FALSE(plain->height);
    EXPECT_EQ(plain->localeIdentifier, "en_US");
    EXPECT_FALSE(plain->background);
    EXPECT_FALSE(plain->iconPath);
    EXPECT_FALSE(plain->storeAssets || plain->listeningHistoryOn || plain->hideSidebar || plain->loadingPreview ||
                 plain->largeText || plain->bottom || plain->previewWindow);

    // Fractions and exponents are both accepted as numbers: "1440.5" stays 1440.5 and "1e3"
    // becomes 1000. Both have exact binary values, so plain equality works here.
    const std::optional<SnapshotRequest> chosen =
        requested({"--scene=discoveries-many", "--snapshot-width=1440.5", "--snapshot-height=1e3",
                   "--snapshot-locale=pt_BR", "--background=ocean", "--store-assets", "--listening-history-on",
                   "--snapshot-hide-sidebar", "--loading-preview", "--snapshot-large-text", "--snapshot-bottom",
                   "--preview-window"});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->scene, "discoveries-many");
    EXPECT_EQ(chosen->width, 1440.5);
    EXPECT_EQ(chosen->height, 1000);
    EXPECT_EQ(chosen->localeIdentifier, "pt_BR");
    EXPECT_EQ(chosen->background, AppBackground::ocean);
    EXPECT_TRUE(chosen->storeAssets && chosen->listeningHistoryOn && chosen->hideSidebar && chosen->loadingPreview &&
                chosen->largeText && chosen->bottom && chosen->previewWindow);
    // Without "--snapshot-output=" there is no snapshot run, whatever else is given.
    EXPECT_FALSE(LaunchOptions::parse(std::vector<std::string>{"--data-root", "/tmp/x"}).snapshot);
}

TEST(SnapshotRequestTest, SceneHeightTakesTheFirstRowThatApplies) {
    struct Case {
        const char* scene;
        bool storeAssets;
        double height;
    };
    // Rows with a shared beginning show which rule wins. "artist-discography" is 3000 high, but
    // 900 with store assets, so the store height comes first. "playlist-name-rename" follows
    // "playlist-name" at 240, while "playlist-selected" follows "playlist" at 1040.
    const Case cases[] = {
        {"home", false, 860},
        {"artist-discography", false, 3000},
        {"artist-discography", true, 900},
        {"artist", false, 860},
        {"playlist-name", false, 240},
        {"playlist-name-rename", false, 240},
        {"playlist-picker", false, 660},
        {"playlist-selected", false, 1040},
        {"playlist", false, 1040},
        {"preferences", false, 900},
        {"preferences-storage", false, 900},
        {"library", true, 900},
        {"discoveries-universe", false, 860},
    };
    for (const Case& c : cases) {
        // "artist-discography" occurs twice, so the printed name does not tell its rows apart; the
        // expected height, 3000 or 900, does.
        EXPECT_EQ(SnapshotRenderer::sceneHeight(c.scene, c.storeAssets), c.height) << c.scene;
    }
}

}  // namespace
}  // namespace snapshot_request_test
}  // namespace lorvane
