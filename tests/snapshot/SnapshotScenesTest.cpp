// Scene preparation: which page, contents, selection and sidebar each scene family leaves in the
// sample model, and which root view it asks for.
#include <gtest/gtest.h>

#include <set>

#include "Lorvane/snapshot/SnapshotImportScenes.h"
#include "Lorvane/snapshot/SnapshotLoadScenes.h"
#include "Lorvane/snapshot/SnapshotRenderer.h"
#include "Lorvane/snapshot/SnapshotRootView.h"
#include "SnapshotFixture.h"

namespace lorvane::testing {
namespace snapshot_scenes_test {
namespace {

// Holds one application at a time for the helpers below. A test calls prepared first, then reads
// the page numbers or the root view of that same application; before the first call there is no
// application to read.
class SnapshotScenesTest : public SnapshotFixture {
protected:
    // Builds a new sample, prepares the scene and drains the executor, in that order, so that
    // callers see the settled state. Each call replaces the application and destroys the one
    // before it, so a model or detail reference from an earlier call must not be used afterwards.
    SnapshotModel& prepared(const std::string& scene) {
        application = makeSample();
        SnapshotRenderer::prepareScene(scene, application->model());
        executor.runUntilIdle();
        return application->model();
    }
    // Gives a (disc, track) pair for each song on the current page, in page order. Both parts are
    // optional, so a song without a number yields an empty part and cannot pass for a numbered
    // one.
    std::vector<std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>>> numbers() {
        std::vector<std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>>> found;
        for (const Track& track : application->model().page().tracks()) found.emplace_back(track.discNumber, track.trackNumber);
        return found;
    }
    // Chooses the view from the scene name, the current snapshot and the discoveries. It reads the
    // snapshot afresh on each call, so a change made after preparation counts.
    SnapshotRootView rootView(const std::string& scene) {
        return SnapshotRootView::forScene(scene, application->model().userData.snapshot(), application->model().discoveries);
    }

    // Owns the model behind the references that prepared returns, and must outlive their use.
    std::unique_ptr<SampleApplication> application;
};

using Numbers = std::vector<std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>>>;

TEST_F(SnapshotScenesTest, AlbumScenesOpenTheFirstLibraryAlbumAndNumberItsSongs) {
    // The unknown name belongs in this list: a scene that matches no family is prepared as the
    // plain album page.
    for (const char* scene : {"album", "no-such-scene", "album-credits"}) {
        SnapshotModel& model = prepared(scene);
        EXPECT_EQ(model.page().currentResource()->id.rawValue, "album-1") << scene;
        EXPECT_TRUE(model.page().resources().empty());
        EXPECT_EQ(numbers(), (Numbers{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}})) << scene;
        const CatalogDetail& detail = *model.page().resourceDetail();
        EXPECT_EQ(detail.tracks, model.page().tracks());
        EXPECT_EQ(detail.trackCount, 6);
        EXPECT_EQ(detail.releaseDate, Date::fromTimeIntervalSince1970(557452800));
        EXPECT_EQ(detail.genres, (std::vector<std::string>{"Pop", "Soul"}));
        // The detail holds only album parts; related artists, artist sections and a station would
        // belong to an artist page.
        EXPECT_TRUE(detail.albums.empty() && detail.relatedArtists.empty() && !detail.artistSections && !detail.station);
        // Credits are absent, not merely empty, in the other album scenes, so the check asks
        // whether a value exists.
        EXPECT_EQ(detail.creditedArtists.has_value(), std::string(scene) == "album-credits") << scene;
        EXPECT_EQ(rootView(scene).kind, SnapshotRootView::Kind::mainWindow);
    }
    // The list is copied, so it does not depend on the prepared model while the entries are
    // checked.
    const auto credits = *prepared("album-credits").page().resourceDetail()->creditedArtists;
    ASSERT_EQ(credits.size(), 4u);
    EXPECT_EQ(credits[0].title, "Salt, Cedar & Ash");
    EXPECT_EQ(credits[3].id.rawValue, "credit-3");
    EXPECT_EQ(credits[3].title, "Meridian Glass");
}

TEST_F(SnapshotScenesTest, DiscScenesPutThreeSongsOnADiscAndTheFilteredOneSetsItsFilter) {
    EXPECT_EQ(prepared("album-discs").navigation.list().browseFilter(), "");
    // Numbering restarts on the second disc: the song at index 3 becomes disc 2, track 1, and the
    // one at index 5 becomes disc 2, track 3.
    EXPECT_EQ(numbers(), (Numbers{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}));
    EXPECT_EQ(prepared("album-discs-filtered").navigation.list().browseFilter(), "Quiet Gravity");
    // The filter is only set on the list. The page still holds all six songs with unchanged
    // numbers, so filtering must not remove tracks from the page itself.
    EXPECT_EQ(numbers(), (Numbers{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}));
}

// Checks the plain artist page first and asks for the station scene last, because that call
// replaces the application behind model and detail.
TEST_F(SnapshotScenesTest, ArtistScenesShowTheFirstArtistWithSectionsAndTheStationOnlyWhenAsked) {
    SnapshotModel& model = prepared("artist");
    EXPECT_EQ(model.page().currentResource()->id.rawValue, "artist-1");
    const CatalogDetail& detail = *model.page().resourceDetail();
    ASSERT_EQ(detail.relatedArtists.size(), 1u);
    EXPECT_EQ(detail.relatedArtists[0].id.rawValue, "artist-2");
    ASSERT_EQ(detail.albums.size(), 1u);
    EXPECT_EQ(detail.albums[0].id.rawValue, "album-1");
    // The plain scene has no station, although the sample resources contain one; only the station
    // scene adds it to the detail.
    EXPECT_FALSE(detail.station);
    ASSERT_TRUE(detail.artistSections);
    ASSERT_EQ(detail.artistSections->size(), 7u);
    // Collects the resource IDs of all sections. Seven sections of three resources make 21, and a
    // set of that size shows that no ID is repeated, within a section or across sections.
    std::set<std::string> ids;
    for (const ArtistCatalogSection& section : *detail.artistSections) {
        // Every section claims to have more than the three resources it has loaded.
        EXPECT_TRUE(section.hasMore);
        EXPECT_EQ(section.loadedCount, 3);
        for (const MusicResource& resource : section.resources) ids.insert(resource.id.rawValue);
    }
    EXPECT_EQ(ids.size(), 21u);
    EXPECT_TRUE(ids.contains("liveAlbums-2") && ids.contains("featuredPlaylists-0"));
    // The seventh section, index 6, holds playlists, which have no release date. The section at
    // index 3 is used for the opposite case, a resource that has one.
    const MusicResource& playlist = (*detail.artistSections)[6].resources[0];
    EXPECT_EQ(playlist.title, "Fennel Radio Essentials");
    EXPECT_EQ(playlist.id.kind, ResourceKind::playlist);
    EXPECT_FALSE(playlist.releaseDate);
    EXPECT_EQ((*detail.artistSections)[3].resources[2].releaseDate, Date::fromTimeIntervalSince1970(303264000));

    EXPECT_EQ(prepared("artist-station").page().resourceDetail()->station->title, "Artist radio");
}

TEST_F(SnapshotScenesTest, ExploreScenesSelectTheirSectionAndShowTheThreeItems) {
    // An unknown ending after "explore-" falls back to genres, as the last pair shows.
    for (const auto& [scene, section] : {std::pair{"explore-curators", CatalogExploreSection::curators},
                                         std::pair{"explore-genres", CatalogExploreSection::genres},
                                         std::pair{"explore-anything", CatalogExploreSection::genres}}) {
        SnapshotModel& model = prepared(scene);
        EXPECT_TRUE(model.explore.isExploring()) << scene;
        EXPECT_EQ(model.explore.section(), section) << scene;
        ASSERT_EQ(model.explore.items().size(), 3u);
        EXPECT_EQ(model.explore.items()[1].id, "4400000017");
        // The three items are the same whichever section is selected, so a curator item is
        // expected under genres too.
        EXPECT_EQ(model.explore.items()[2].kind, CatalogExploreItem::Kind::appleCurator);
    }
}

// Both scenes open the library list but on different categories. The first keeps the sample's four
// resources; the second brings its own.
TEST_F(SnapshotScenesTest, LibraryScenesOpenTheLibraryListAndTheLayoutSceneHoldsOnlyItsAlbums) {
    SnapshotModel& library = prepared("library");
    EXPECT_EQ(library.page().browseCollection(), BrowseCollection::library);
    EXPECT_EQ(library.page().selectedCategory(), BrowseCategory::songs);
    EXPECT_EQ(library.userData.snapshot().libraryResources.size(), 4u);

    SnapshotModel& layout = prepared("library-albums-layout");
    const auto& resources = layout.userData.snapshot().libraryResources;
    // The scene's resources replace the sample's instead of joining them: four plus five would
    // give nine.
    ASSERT_EQ(resources.size(), 5u);
    EXPECT_EQ(resources[1].id, (ResourceID{"layout-album-1", ResourceKind::album, ResourceOrigin::library}));
    // The title and subtitle carry a slash, a suffix and several names, and must arrive in the
    // model unchanged.
    EXPECT_EQ(resources[1].title, "Above the Quay / Norte - EP");
    EXPECT_EQ(resources[1].subtitle, "Nova 31, Ida Marsh & Greyline");
    EXPECT_EQ(resources[4].subtitle, "Artist");
    EXPECT_EQ(layout.page().browseCollection(), BrowseCollection::library);
    EXPECT_EQ(layout.page().selectedCategory(), BrowseCategory::albums);
}

TEST_F(SnapshotScenesTest, PlaylistScenesOpenTheFirstPlaylistAndTheSelectedOneSelectsItsSecondEntry) {
    SnapshotModel& plain = prepared("playlist");
    EXPECT_EQ(plain.page().currentPlaylistID(), plain.userData.snapshot().playlists[0].id);
    EXPECT_EQ(plain.navigation.sidebar(), SidebarSection::playlists);
    EXPECT_TRUE(plain.navigation.selection().trackSelection().selected.empty());

    SnapshotModel& selected = prepared("playlist-selected");
    // The selection is keyed by the playlist entry's ID, not by the song's, so it marks one place
    // in the playlist. Entry IDs are new in every build, which is why the expected value is taken
    // from the same model.
    const TrackSelectionID second = TrackSelectionID::occurrence(selected.userData.snapshot().playlists[0].entries[1].id);
    EXPECT_EQ(selected.navigation.selection().trackSelection().selected, std::unordered_set<TrackSelectionID>{second});
    // The anchor must match the single selected entry; the plain scene above leaves the selection
    // empty.
    EXPECT_EQ(selected.navigation.selection().trackSelection().anchor, second);
}

TEST_F(SnapshotScenesTest, SheetAndPreferencesScenesChangeNothingButChooseTheirRootView) {
    struct Case {
        const char* scene;
        SnapshotRootView::Kind kind;
        std::string initialName;
        bool renames;
        std::string pane;
    };
    // Names are matched closely: "discoveries-universe" has its own view, but
    // "discoveries-connection" shows the main window. An unknown pane after "preferences-" falls
    // back to "general". The invalid name sheet opens with 101 letters already filled in.
    const Case cases[] = {
        {"playlist-name", SnapshotRootView::Kind::nameSheet, "", false, ""},
        {"playlist-name-invalid", SnapshotRootView::Kind::nameSheet, std::string(101, 'A'), false, ""},
        {"playlist-name-rename", SnapshotRootView::Kind::nameSheet, "", true, ""},
        {"playlist-picker", SnapshotRootView::Kind::songPicker, "", false, ""},
        {"preferences", SnapshotRootView::Kind::preferences, "", false, "general"},
        {"preferences-storage", SnapshotRootView::Kind::preferences, "", false, "storage"},
        {"preferences-music", SnapshotRootView::Kind::preferences, "", false, "music"},
        {"preferences-nothing", SnapshotRootView::Kind::preferences, "", false, "general"},
        {"discoveries-universe", SnapshotRootView::Kind::universe, "", false, ""},
        {"home", SnapshotRootView::Kind::mainWindow, "", false, ""},
        {"discoveries-connection", SnapshotRootView::Kind::mainWindow, "", false, ""},
    };
    for (const Case& c : cases) {
        SnapshotModel& model = prepared(c.scene);
        // The scene has to be prepared before its view is asked for, since the view is built from
        // the prepared snapshot.
        const SnapshotRootView view = rootView(c.scene);
        EXPECT_EQ(view.kind, c.kind) << c.scene;
        EXPECT_EQ(view.initialName, c.initialName) << c.scene;
        EXPECT_EQ(view.renames, c.renames) << c.scene;
        EXPECT_EQ(view.pane, c.pane) << c.scene;
        // Preferences scenes prepare the album page as any unmatched name does; it is not shown.
        EXPECT_EQ(model.page().currentResource().has_value(), std::string(c.scene).starts_with("preferences")) << c.scene;
    }
    // The picker takes the first playlist of the snapshot. No new preparation is needed here,
    // because the application from the last row still has the sample playlists.
    EXPECT_EQ(rootView("playlist-picker").playlist->name, "Rock");
    // Without a local playlist the picker scene shows the main window.
    UserSnapshot empty = application->model().userData.snapshot();
    empty.playlists.clear();
    // Puts the emptied copy back in the same application. Preparing the scene again would build a
    // new sample and bring the playlists back.
    application->model().userData.assignSnapshot(empty);
    EXPECT_EQ(rootView("playlist-picker").kind, SnapshotRootView::Kind::mainWindow);
}

TEST_F(SnapshotScenesTest, NoticeAndSidebarScenes) {
    EXPECT_TRUE(prepared("home").userData.settingsEnvelope().listeningHistoryNoticeDismissed);
    // The sample starts with the notice dismissed, so this scene has to clear that flag for the
    // notice to appear.
    EXPECT_FALSE(prepared("history-notice").userData.settingsEnvelope().listeningHistoryNoticeDismissed);
    SnapshotModel& hidden = prepared("sidebar-hidden");
    EXPECT_FALSE(hidden.navigation.sidebarVisible());
    // Hiding the sidebar leaves the chosen section alone, so it is still the queue.
    EXPECT_EQ(hidden.navigation.sidebar(), SidebarSection::queue);
}

TEST_F(SnapshotScenesTest, ImportScenesLeaveAnEmptyLibraryAndTheirStatus) {
    struct Case {
        const char* scene;
        LibraryImportStatus status;
    };
    // The running status is built from this time and later compared with the one the scene builds.
    // They match only if the test clock reads the same in both places.
    const Date now = wallClock.now();
    // A finished import that found nothing is still a completed status with four zero totals,
    // distinct from idle. Unknown endings give idle, as do the access, browse and dismissed
    // scenes, which differ in other state.
    const Case cases[] = {
        {"empty-interrupted", LibraryImportStatus::interrupted()},
        {"empty-closed", LibraryImportStatus::closedWhileImporting()},
        {"empty-failed", LibraryImportStatus::failed(false, LibraryImportFailureCause::unknown)},
        {"empty-nothing", LibraryImportStatus::completed(LibraryImportTotals(0, 0, 0, 0))},
        {"empty-completed", LibraryImportStatus::completed(LibraryImportTotals(12438, 1204, 3871, 86))},
        {"empty-browse", LibraryImportStatus::idle()},
        {"empty-whatever", LibraryImportStatus::idle()},
        {"empty-noaccess", LibraryImportStatus::idle()},
        {"empty-dismissed", LibraryImportStatus::idle()},
        {"empty-running", SnapshotImportScenes::importStatus("empty-running", now)},
    };
    for (const Case& c : cases) {
        SnapshotModel& model = prepared(c.scene);
        EXPECT_EQ(model.library.importStatus(), c.status) << c.scene;
        // Comparing with a default snapshot covers every list at once, so sample contents left
        // behind in one of them would fail here.
        EXPECT_EQ(model.userData.snapshot(), UserSnapshot{}) << c.scene;
        EXPECT_FALSE(model.userData.settings().importLibrary) << c.scene;
        EXPECT_FALSE(model.userData.settingsEnvelope().listeningHistoryNoticeDismissed) << c.scene;
        // The welcome is dismissed in one scene only, just as access is missing in one scene only;
        // all other rows must keep the opposite value.
        EXPECT_EQ(model.userData.settingsEnvelope().importWelcomeDismissed, std::string(c.scene) == "empty-dismissed");
        EXPECT_EQ(application->appModel().access().isAuthorized(), std::string(c.scene) != "empty-noaccess") << c.scene;
        EXPECT_TRUE(model.page().tracks().empty() && model.page().resources().empty() &&
                    model.page().recentResources().empty());
        EXPECT_EQ(model.playback.queue(), QueueState{}) << c.scene;
        EXPECT_FALSE(model.playback.previewTrack()) << c.scene;
    }
    // The browse scene also opens the library's song list, even though there are no songs to show.
    SnapshotModel& browse = prepared("empty-browse");
    EXPECT_EQ(browse.page().browseCollection(), BrowseCollection::library);
    EXPECT_EQ(browse.page().selectedCategory(), BrowseCategory::songs);
}

TEST_F(SnapshotScenesTest, RunningImportScenesCarryTheirCountsAndArrivals) {
    const Date now = wallClock.now();
    // The run is copied out of the status, which is a temporary here, so that it can be used in
    // the lines that follow.
    const LibraryImportRun running = *SnapshotImportScenes::importStatus("empty-running", now).run();
    // The bar scene differs from the running scene in its page, not in its import status.
    EXPECT_EQ(SnapshotImportScenes::importStatus("empty-bar", now), SnapshotImportScenes::importStatus("empty-running", now));
    EXPECT_EQ(running.startedAt, now.addingTimeInterval(-252));
    // The run starts 252 seconds before now, so the elapsed time at that same now is 252 seconds,
    // or 4 minutes 12.
    EXPECT_EQ(running.elapsed(now), std::chrono::seconds(252));
    EXPECT_EQ(running.stage, LibraryImportStage::songs);
    EXPECT_EQ(running.count(LibraryImportStage::songs), 8200);
    ASSERT_EQ(running.arrivals.size(), 5u);
    // Newest first: the last sample arrival leads.
    EXPECT_EQ(running.arrivals.front().label, "Rio Abaixo · Rua Clara");

    const LibraryImportRun long_ = *SnapshotImportScenes::importStatus("empty-running-long", now).run();
    EXPECT_EQ(long_.stage, LibraryImportStage::identifyingArtists);
    // The longer run is in a later stage but keeps the finished count for songs. Identifying
    // artists has its own count and total, 3210 of 9870.
    EXPECT_EQ(long_.count(LibraryImportStage::songs), 12438);
    EXPECT_EQ(long_.count(LibraryImportStage::identifyingArtists), 3210);
    EXPECT_EQ(long_.identifyingTotal, 9870);
    ASSERT_EQ(long_.arrivals.size(), 5u);
    EXPECT_EQ(long_.arrivals.front().label, "Rua Clara");

    SnapshotModel& bar = prepared("empty-bar");
    // The import goes on while an explore page with a single item is open, which gives the bar
    // something to be shown over.
    EXPECT_TRUE(bar.explore.isExploring());
    ASSERT_EQ(bar.explore.items().size(), 1u);
    EXPECT_EQ(bar.explore.items()[0].title, "Eletrônica");
    EXPECT_TRUE(bar.library.importStatus().isRunning());
}

TEST_F(SnapshotScenesTest, LoadScenesSetTheirPageAndLoadState) {
    struct Case {
        const char* scene;
        PageLoad load;
        // True when the scene opens the album page, false when no resource is open, as in the home
        // scenes.
        bool onAlbum;
    };
    using R = PageLoad::Reason;
    // An unknown ending gives the offline failure on the album page, as the last row shows. The
    // reasons with scene names of their own are listed one by one.
    const Case cases[] = {
        {"load-refreshing", PageLoad::refreshing(), true},
        {"load-kept", PageLoad::keptSaved(R::offline), true},
        {"load-home-failed", PageLoad::failed(R::appleMusic), false},
        {"load-home-kept", PageLoad::keptSaved(R::offline), false},
        {"load-failed-applemusic", PageLoad::failed(R::appleMusic), true},
        {"load-failed-permission", PageLoad::failed(R::noPermission), true},
        {"load-failed-subscription", PageLoad::failed(R::noSubscription), true},
        {"load-failed-unavailable", PageLoad::failed(R::unavailable), true},
        {"load-failed-unknown", PageLoad::failed(R::unknown), true},
        {"load-whatever", PageLoad::failed(R::offline), true},
    };
    for (const Case& c : cases) {
        SnapshotModel& model = prepared(c.scene);
        EXPECT_EQ(model.page().load(), c.load) << c.scene;
        EXPECT_EQ(model.page().currentResource().has_value(), c.onAlbum) << c.scene;
        // The home scenes have no current resource, so its ID may be read only for the album rows.
        if (c.onAlbum) {
            EXPECT_EQ(model.page().currentResource()->id.rawValue, "album-1") << c.scene;
        }
    }
    // A failed load leaves nothing to show, while a kept one still holds the saved contents: no
    // recent items and no tracks after a failure, but all six tracks in the kept album.
    EXPECT_TRUE(prepared("load-home-failed").page().recentResources().empty());
    EXPECT_EQ(prepared("load-kept").page().resourceDetail()->tracks.size(), 6u);
    EXPECT_TRUE(prepared("load-failed-unknown").page().tracks().empty());
}

// The first two scenes differ only in their load state. The third concerns the next batch of
// results and leaves the first batch in place.
TEST_F(SnapshotScenesTest, SearchLoadScenesShowTheSampleQuery) {
    for (const auto& [scene, load] : {std::pair{"load-loading", PageLoad::loading()}, std::pair{"load-slow", PageLoad::slow()}}) {
        SnapshotModel& model = prepared(scene);
        EXPECT_EQ(model.search.query(), "Fennel Radio");
        EXPECT_EQ(model.search.searchTerm(), "Fennel Radio");
        // The search counts as answered even while the page is loading or slow, and the page
        // itself is empty.
        EXPECT_TRUE(model.search.searchAnswered());
        EXPECT_EQ(model.page().load(), load);
        EXPECT_TRUE(model.page().tracks().empty() && model.page().resources().empty());
    }
    SnapshotModel& more = prepared("load-more-failed");
    EXPECT_EQ(more.page().tracks().size(), 6u);
    EXPECT_EQ(more.page().resources().size(), 4u);
    // More results are still reported after the failure. The failure is kept in the search's own
    // state for further results, apart from the load state of the page.
    EXPECT_TRUE(more.search.searchHasMore());
    EXPECT_EQ(more.search.more(), PageLoad::moreFailed(PageLoad::Reason::offline));
}

TEST_F(SnapshotScenesTest, ExploreAndArtistLoadScenes) {
    SnapshotModel& explore = prepared("load-explore-slow");
    EXPECT_TRUE(explore.explore.isExploring());
    EXPECT_EQ(explore.explore.section(), CatalogExploreSection::charts);
    EXPECT_TRUE(explore.explore.items().empty());
    EXPECT_TRUE(explore.page().tracks().empty());
    // The explore model has a load state of its own, so the slow state is read there and not from
    // the page.
    EXPECT_EQ(explore.explore.load(), PageLoad::slow());

    SnapshotModel& artist = prepared("load-artist-more-failed");
    EXPECT_EQ(artist.page().currentResource()->id.rawValue, "artist-1");
    const auto& sections = *artist.page().resourceDetail()->artistSections;
    // Only the albums section is present. Its three loaded resources stay although fetching more
    // failed, and the failure is filed under the section's kind.
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].resources.size(), 3u);
    EXPECT_EQ(sections[0].resources[2].id.rawValue, "album-2");
    EXPECT_EQ(artist.page().artistSectionFailures().at(ArtistCatalogSectionKind::albums), PageLoad::Reason::appleMusic);
}

TEST_F(SnapshotScenesTest, StoreAssetsChangeWhichAlbumAndArtistTheLoadScenesUse) {
    // The sample is built by hand because prepared would run the scene straight after building it.
    // Store assets have to come first: the scene takes its album or artist from the library
    // resources present at that moment, and would otherwise open "album-1" or "artist-1".
    application = makeSample();
    SnapshotRenderer::applyStoreAssets(application->model());
    SnapshotRenderer::prepareScene("load-kept", application->model());
    EXPECT_EQ(application->model().page().currentResource()->id.rawValue, "store-album");
    // Starts again from a new sample, so the second scene does not inherit the album page left by
    // the first.
    application = makeSample();
    SnapshotRenderer::applyStoreAssets(application->model());
    SnapshotRenderer::prepareScene("load-artist-more-failed", application->model());
    EXPECT_EQ(application->model().page().currentResource()->id.rawValue, "store-artist");
}

}  // namespace
}  // namespace snapshot_scenes_test
}  // namespace lorvane::testing
