// The window's and the sidebar's views of the application model: every source signal a view
// depends on reaches it, and a like reaches the sidebar's rows without rebuilding the window.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "Lorvane/app/AppSidebarModels.h"
#include "Lorvane/app/AppWindowModel.h"

namespace lorvane::testing {
namespace app_window_model_test {
namespace {

// Builds the window's and the sidebar's view models from the parts of one application model and
// counts the signals they send. Two tests emit each source signal by hand and expect one forwarded
// signal in return; the third makes real changes through the user data and the collections and
// checks which of the two views reacts. The application model is declared before the views in each
// test, so it outlives them and their connections.
class AppWindowModelTest : public AppFixture {};

// The signals are emitted directly, with no value changed, so this checks the connections and not
// the logic that decides when a source should signal.
TEST_F(AppWindowModelTest, EverySignalTheWindowReadsIsForwarded) {
    auto model = makeModel();
    AppWindowModel window(AppWindowModel::Parts{.state = model->state(),
                                                .userData = model->userData(),
                                                .library = model->library(),
                                                .navigation = model->navigation(),
                                                .explore = model->explore(),
                                                .executor = model->executor()});
    // One spy serves the whole table, because the window reports a change from any of these
    // sources through the same signal.
    QSignalSpy changed(&window, &SessionWindowModel::changed);
    // Each row pairs a label for the failure message with a lambda that emits one source signal.
    // The lambdas capture the model by reference and run only inside this test, while it is alive.
    const struct {
        const char* source;
        std::function<void()> emitIt;
    } rows[] = {
        {"isAuthorized", [&] { emit model->access().isAuthorizedChanged(); }},
        {"isSampleMode", [&] { emit model->access().isSampleModeChanged(); }},
        {"errorMessage", [&] { emit model->state().errorMessageChanged(); }},
        {"statusMessage", [&] { emit model->state().statusMessageChanged(); }},
        {"settings", [&] { emit model->userData().settingsChanged(); }},
        {"settingsLoaded", [&] { emit model->userData().settingsLoadedChanged(); }},
        {"import welcome dismissed", [&] { emit model->userData().settingsEnvelopeChanged(); }},
        {"importStatus", [&] { emit model->library().importStatusChanged(); }},
        {"isSyncing", [&] { emit model->library().isSyncingChanged(); }},
        {"isExploring", [&] { emit model->explore().isExploringChanged(); }},
    };
    for (const auto& row : rows) {
        // Without this the count would add up over the rows, and the second one would already read
        // 2.
        changed.clear();
        row.emitIt();
        // Exactly one, so a missing connection (0) and a doubled one (2) both fail, with the row's
        // label naming the source.
        EXPECT_EQ(changed.count(), 1) << row.source;
    }
}

TEST_F(AppWindowModelTest, ALikeReachesTheSidebarButNotTheWindow) {
    auto model = makeModel();
    // The launch comes before the views and spies are created, so signals sent while it runs are
    // not counted below.
    launch(*model);
    AppWindowModel window(AppWindowModel::Parts{.state = model->state(),
                                                .userData = model->userData(),
                                                .library = model->library(),
                                                .navigation = model->navigation(),
                                                .explore = model->explore(),
                                                .executor = model->executor()});
    AppSidebarModels sidebar(AppSidebarModels::Parts{.userData = model->userData(),
                                                     .navigation = model->navigation(),
                                                     .playback = model->playback(),
                                                     .continuation = model->continuation(),
                                                     .collections = model->collections(),
                                                     .settings = model->settings(),
                                                     .state = model->state(),
                                                     .executor = model->executor(),
                                                     .clock = model->wallClock()});
    QSignalSpy windowChanged(&window, &SessionWindowModel::changed);
    QSignalSpy rowsChanged(&sidebar, &SidebarModels::snapshotChanged);
    // This is a copy; the like takes effect only when the whole edited snapshot is saved back.
    UserSnapshot snapshot = model->userData().snapshot();
    const Track song(Track::Parts{.id = ResourceID{"s1"}, .title = "S", .artist = "A", .album = "B"});
    snapshot.preferences.push_back(TrackPreference{.track = song, .affinity = TrackAffinity::liked,
                                                   .affinityUpdatedAt = {}, .restedAt = {}, .restingUntil = {}});
    // A refused save stops the test here, as the window's count of 0 would otherwise be reached
    // without a like having been stored.
    ASSERT_FALSE(model->userData().saveSnapshot(snapshot, false).wasRefused());
    // One save gives one signal to the rows, however much of the snapshot it carries.
    EXPECT_EQ(rowsChanged.count(), 1);
    EXPECT_EQ(windowChanged.count(), 0) << "a like does not rebuild the window";

    ASSERT_TRUE(model->collections().createPlaylist("Road"));
    // The spy is not cleared after the like, but its count was still 0 there, so the 1 comes from
    // the new playlist alone.
    EXPECT_EQ(windowChanged.count(), 1) << "a new playlist is a new rename target";
}

// Unlike the window, the sidebar has a separate signal for each part it redraws, so each source is
// checked against the one it must arrive as. No launch is needed, since the signals are emitted by
// hand.
TEST_F(AppWindowModelTest, EverySignalTheSidebarReadsIsForwarded) {
    auto model = makeModel();
    AppSidebarModels sidebar(AppSidebarModels::Parts{.userData = model->userData(),
                                                     .navigation = model->navigation(),
                                                     .playback = model->playback(),
                                                     .continuation = model->continuation(),
                                                     .collections = model->collections(),
                                                     .settings = model->settings(),
                                                     .state = model->state(),
                                                     .executor = model->executor(),
                                                     .clock = model->wallClock()});
    using Signal = void (SidebarModels::*)();
    const struct {
        const char* source;
        std::function<void()> emitIt;
        // Several sources may share one target: the station resource, isStation, the station's
        // upcoming songs and the playing-from change all arrive as stationChanged, while the
        // settings and the continuation's upcoming songs arrive as continuationChanged.
        Signal expected;
    } rows[] = {
        {"snapshot", [&] { emit model->userData().snapshotChanged(); }, &SidebarModels::snapshotChanged},
        {"settings", [&] { emit model->userData().settingsChanged(); }, &SidebarModels::continuationChanged},
        {"sidebar", [&] { emit model->navigation().sidebarChanged(); }, &SidebarModels::sectionChanged},
        {"open playlist", [&] { emit model->navigation().page().currentPlaylistIDChanged(); },
         &SidebarModels::openPageChanged},
        {"open resource", [&] { emit model->navigation().page().currentResourceChanged(); },
         &SidebarModels::openPageChanged},
        {"queue", [&] { emit model->playback().queueChanged(); }, &SidebarModels::queueChanged},
        {"station resource", [&] { emit model->playback().stationResourceChanged(); }, &SidebarModels::stationChanged},
        {"isStation", [&] { emit model->playback().player().isStationChanged(); }, &SidebarModels::stationChanged},
        {"station upcoming", [&] { emit model->playback().player().stationUpcomingChanged(); },
         &SidebarModels::stationChanged},
        {"continuation upcoming", [&] { emit model->continuation().upcomingChanged(); },
         &SidebarModels::continuationChanged},
        {"playing from", [&] { emit model->continuation().playingFromChanged(); }, &SidebarModels::stationChanged},
    };
    for (const auto& row : rows) {
        // A fresh spy for each row starts at zero and listens only to the signal that row expects,
        // so one source may also trigger other sidebar signals without failing its row.
        QSignalSpy spy(&sidebar, row.expected);
        row.emitIt();
        EXPECT_EQ(spy.count(), 1) << row.source;
    }
}

}  // namespace
}  // namespace app_window_model_test
}  // namespace lorvane::testing
