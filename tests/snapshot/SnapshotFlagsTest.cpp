// The launch flags, the request, the scene heights and the height override: switches match whole
// arguments, valued flags take the first argument with their prefix.
#include <gtest/gtest.h>

#include <cmath>

#include "Lorvane/snapshot/SnapshotFlags.h"
#include "Lorvane/snapshot/SnapshotRenderer.h"
#include "Lorvane/snapshot/SnapshotRequest.h"
#include "Lorvane/snapshot/SnapshotWindow.h"

namespace lorvane {
namespace snapshot_flags_test {
namespace {

// Hands argument lists to the static readers for flags, request and heights and compares the
// results, rendering nothing. Most lists pass through this helper, which puts a program path in
// front so that the flags start at index 1, as in a real launch. The tests share no state and most
// loop over a table, printing the failing row's arguments or scene.
std::vector<std::string> launch(std::vector<std::string> flags) {
    flags.insert(flags.begin(), "/usr/bin/lorvane");
    return flags;
}

// A reader that compared only the beginning of an argument would fail three rows: the two with "="
// and a value, and the one with longer names such as "--preview-windows". The empty row pins that
// all three switches start off.
TEST(SnapshotFlagsTest, SwitchesCountOnlyAsWholeArguments) {
    struct Case {
        std::vector<std::string> arguments;
        bool storeAssets;
        bool previewWindow;
        bool largeText;
    };
    const Case cases[] = {
        {{"--store-assets"}, true, false, false},
        {{"--store-assets=x"}, false, false, false},
        {{"--store-assetsx", "--preview-windows"}, false, false, false},
        {{"--preview-window", "--snapshot-large-text"}, false, true, true},
        {{"--snapshot-large-text=1"}, false, false, false},
        {{}, false, false, false},
    };
    for (const Case& c : cases) {
        const SnapshotFlags flags = SnapshotFlags::read(launch(c.arguments));
        EXPECT_EQ(flags.storeAssets, c.storeAssets) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(flags.previewWindow, c.previewWindow) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(flags.largeText, c.largeText) << ::testing::PrintToString(c.arguments);
    }
    // One launch carries the other four switches together, so reading one must not stop the search
    // for the next.
    const SnapshotFlags all = SnapshotFlags::read(launch({"--listening-history-on", "--snapshot-hide-sidebar",
                                                          "--loading-preview", "--snapshot-bottom"}));
    EXPECT_TRUE(all.listeningHistoryOn && all.hideSidebar && all.loadingPreview && all.bottom);
}

TEST(SnapshotFlagsTest, ValuedFlagsTakeTheFirstArgumentOnly) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<AppBackground> background;
    };
    // The optional keeps two outcomes apart: "none" is a real choice of background, while nullopt
    // means no usable flag. In the "pink" row the first argument is unreadable and the valid
    // "jade" after it is still not tried.
    const Case cases[] = {
        {{"--background=ocean", "--background=jade"}, AppBackground::ocean},
        {{"--background=pink", "--background=jade"}, std::nullopt},
        {{"--background=none"}, AppBackground::none},
        {{"--background="}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SnapshotFlags::read(launch(c.arguments)).background, c.background)
            << ::testing::PrintToString(c.arguments);
    }
    EXPECT_EQ(SnapshotFlags::read(launch({"--snapshot-icon=/a.png", "--snapshot-icon=/b.png"})).iconPath, "/a.png");
}

TEST(SnapshotFlagsTest, AnySnapshotPrefixMakesASnapshotRunButNotTheProgramPath) {
    EXPECT_TRUE(SnapshotFlags::isSnapshotRun(launch({"--snapshot-bottom"})));
    // The matching argument may come after others; here it is the second flag.
    EXPECT_TRUE(SnapshotFlags::isSnapshotRun(launch({"--x", "--snapshot-output=a.png"})));
    EXPECT_FALSE(SnapshotFlags::isSnapshotRun(launch({"--scene=home", "--store-assets", "--preview-window"})));
    // Passed without the helper, so the matching text sits at index 0, where the program path
    // belongs, and must not count.
    EXPECT_FALSE(SnapshotFlags::isSnapshotRun({"--snapshot-as-program-path"}));
}

TEST(SnapshotFlagsTest, RequestHasItsDefaultsAndRefusesUnusableValues) {
    const auto plain = SnapshotRequest::read(launch({"--snapshot-output=out/home.png"}));
    // The result holds either a request or a string. The assertion stops the test here because
    // std::get on the wrong alternative would throw.
    ASSERT_TRUE(std::holds_alternative<SnapshotRequest>(plain));
    const SnapshotRequest& request = std::get<SnapshotRequest>(plain);
    EXPECT_EQ(request.output.string(), "out/home.png");
    EXPECT_EQ(request.scene, "home");
    EXPECT_EQ(request.width, 1380);
    EXPECT_EQ(request.localeIdentifier, "en_US");

    const auto chosen = SnapshotRequest::read(launch({"--snapshot-output=a.png", "--scene=library", "--scene=album",
                                                      "--snapshot-width=1440", "--snapshot-locale=pt_BR"}));
    ASSERT_TRUE(std::holds_alternative<SnapshotRequest>(chosen));
    EXPECT_EQ(std::get<SnapshotRequest>(chosen).scene, "library");
    EXPECT_EQ(std::get<SnapshotRequest>(chosen).width, 1440);
    EXPECT_EQ(std::get<SnapshotRequest>(chosen).localeIdentifier, "pt_BR");

    // The first row has a snapshot flag but no output, so it is refused although it counts as a
    // snapshot run. NaN compares false with every number, so a lone "width <= 0" check would let
    // that row through.
    for (const std::vector<std::string>& refused : std::vector<std::vector<std::string>>{
             {"--snapshot-bottom"},
             {"--snapshot-output="},
             {"--snapshot-output=a.png", "--snapshot-width=wide"},
             {"--snapshot-output=a.png", "--snapshot-width=-5"},
             {"--snapshot-output=a.png", "--snapshot-width=nan"},
             {"--snapshot-output=a.png", "--scene="},
         }) {
        EXPECT_TRUE(std::holds_alternative<std::string>(SnapshotRequest::read(launch(refused))))
            << ::testing::PrintToString(refused);
    }
}

TEST(SnapshotFlagsTest, SceneHeightTakesTheFirstRowThatApplies) {
    struct Case {
        const char* scene;
        bool storeAssets;
        double height;
    };
    // Order decides the overlapping rows: store assets turn the discography's 3000 into 900, and
    // "playlist-name-rename" gets 240 rather than the 1040 of "playlist". The plain "artist" gets
    // 860, so a longer name's height does not reach a shorter one.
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
        EXPECT_EQ(SnapshotRenderer::sceneHeight(c.scene, c.storeAssets), c.height) << c.scene;
    }
}

TEST(SnapshotFlagsTest, HeightOverrideIsClampedAndAnUnreadableValueKeepsTheSceneHeight) {
    struct Case {
        std::vector<std::string> arguments;
        double height;
    };
    // Readable numbers are held between 480 and 3000, both ends included. "nan" and "inf" count as
    // readable: infinity ends at 3000 and NaN at 480, which two plain less-than checks would not
    // achieve, as both are false for NaN. A leading space or an empty value is unreadable, and a
    // bad first argument is not rescued by a good second one.
    const Case cases[] = {
        {{}, 860},
        {{"--snapshot-height=100"}, 480},
        {{"--snapshot-height=5000"}, 3000},
        {{"--snapshot-height=480"}, 480},
        {{"--snapshot-height=3000"}, 3000},
        {{"--snapshot-height=900.5"}, 900.5},
        {{"--snapshot-height=1e3"}, 1000},
        {{"--snapshot-height=nan"}, 480},
        {{"--snapshot-height=inf"}, 3000},
        {{"--snapshot-height=abc"}, 860},
        {{"--snapshot-height="}, 860},
        {{"--snapshot-height= 900"}, 860},
        {{"--snapshot-height=abc", "--snapshot-height=1000"}, 860},
        {{"--snapshot-height=1000", "--snapshot-height=abc"}, 1000},
    };
    for (const Case& c : cases) {
        // The scene height passed in is 860, so a result of 860 shows that no override was
        // applied.
        EXPECT_EQ(SnapshotWindow::snapshotHeight(860, launch(c.arguments)), c.height)
            << ::testing::PrintToString(c.arguments);
    }
    // The store assets' 900 is overridden like any scene height.
    EXPECT_EQ(SnapshotWindow::snapshotHeight(SnapshotRenderer::sceneHeight("artist-discography", true),
                                             launch({"--snapshot-height=3000"})),
              3000);
}

}  // namespace
}  // namespace snapshot_flags_test
}  // namespace lorvane
