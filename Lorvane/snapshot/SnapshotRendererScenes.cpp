// Scene preparation: the scene name picks the page, its contents and the sidebar of the sample
// model; names are tested in a fixed order and the first match decides.
#include <algorithm>

#include "Lorvane/snapshot/SnapshotImportScenes.h"
#include "Lorvane/snapshot/SnapshotLoadScenes.h"
#include "Lorvane/snapshot/SnapshotRenderer.h"
#include "LorvaneCore/model/LibraryReconciler.h"
#include "LorvaneCore/foundation/RawValue.h"

namespace lorvane {

namespace {

// Library order is kept, so a caller that takes the first result gets the first resource of that
// kind in the library. The results are copies and outlast later changes to the snapshot.
std::vector<MusicResource> libraryOfKind(const SnapshotModel& model, ResourceKind kind) {
    std::vector<MusicResource> found;
    for (const MusicResource& resource : model.userData.snapshot().libraryResources) {
        if (resource.id.kind == kind) found.push_back(resource);
    }
    return found;
}

// Numbers follow the position in the list and the order stays as it was. The fifth track (index 4)
// becomes disc 2, track 2 with three to a disc, and disc 1, track 5 without.
std::vector<Track> renumbered(std::vector<Track> tracks, bool threeToADisc) {
    for (std::size_t k = 0; k < tracks.size(); ++k) {
        const auto index = std::int64_t(k);
        tracks[k].discNumber = threeToADisc ? index / 3 + 1 : 1;
        tracks[k].trackNumber = threeToADisc ? index % 3 + 1 : index + 1;
    }
    return tracks;
}

}  // namespace

// The index becomes part of the id, so albums shown together need different indexes. Index 1 alone
// gets a subtitle naming several artists, which gives the layout one long line among short ones.
MusicResource SnapshotRenderer::layoutAlbum(int index, const std::string& title) {
    return MusicResource{.id = ResourceID{"layout-album-" + std::to_string(index), ResourceKind::album, ResourceOrigin::library},
                         .title = title,
                         .subtitle = index == 1 ? "Nova 31, Ida Marsh & Greyline" : "Artist"};
}

std::vector<MusicResource> SnapshotRenderer::layoutAlbums() {
    static const char* const titles[] = {"Abacus Rooms - Single", "Above the Quay / Norte - EP", "Acorn Static - Single",
                                         "Acre of Glass - Single", "Adrift Over Water - Single"};
    std::vector<MusicResource> albums;
    // The bound must match the number of titles above; a larger one would read past the array.
    for (int i = 0; i < 5; ++i) albums.push_back(layoutAlbum(i, titles[i]));
    return albums;
}

std::vector<CatalogExploreItem> SnapshotRenderer::sampleExploreItems() {
    return {{.id = "7", .kind = CatalogExploreItem::Kind::genre, .title = "Eletrônica", .artworkURL = std::nullopt},
            {.id = "4400000017", .kind = CatalogExploreItem::Kind::curator, .title = "Northside Sessions", .artworkURL = std::nullopt},
            {.id = "1441811365", .kind = CatalogExploreItem::Kind::appleCurator, .title = "Apple Music DJ Mixes", .artworkURL = std::nullopt}};
}

std::vector<ArtistCatalogSection> SnapshotRenderer::sampleArtistSections() {
    std::vector<ArtistCatalogSection> sections;
    // Walking the table of raw values gives each listed kind a section, so a kind added to that
    // table appears here without an edit.
    for (const auto& [kind, name] : RawValues<ArtistCatalogSectionKind>::cases) {
        const bool playlists = kind == ArtistCatalogSectionKind::playlists || kind == ArtistCatalogSectionKind::featuredPlaylists;
        std::vector<MusicResource> resources;
        for (int i = 0; i < 3; ++i) {
            // The three resources of a section share title and subtitle and differ by id alone.
            // The kind's raw name in the id also keeps sections apart, since several of them hold
            // the same albums.
            MusicResource resource{.id = ResourceID{std::string(name) + "-" + std::to_string(i),
                                                    playlists ? ResourceKind::playlist : ResourceKind::album,
                                                    ResourceOrigin::catalog},
                                   .title = playlists ? "Fennel Radio Essentials" : "Lantern Years",
                                   .subtitle = playlists ? "Apple Music" : "Fennel Radio"};
            if (!playlists) resource.releaseDate = Date::fromTimeIntervalSince1970(303264000);
            resources.push_back(std::move(resource));
        }
        // `loadedCount` repeats the bound of the loop above and has to change with it. `hasMore`
        // presents each section as only partly loaded.
        sections.push_back(ArtistCatalogSection{.kind = kind,
                                                .resources = LibraryReconciler::merge(resources, std::vector<MusicResource>{}),
                                                .hasMore = true,
                                                .loadedCount = 3});
    }
    return sections;
}

std::vector<MusicResource> SnapshotRenderer::sampleCredits() {
    static const char* const names[] = {"Salt, Cedar & Ash", "Marlow & The Tidewater", "Quill & Harrow", "Meridian Glass"};
    std::vector<MusicResource> credits;
    // Four is the length of the name list, and the index makes the ids distinct, from credit-0 to
    // credit-3.
    for (int i = 0; i < 4; ++i) {
        credits.push_back(MusicResource{
            .id = ResourceID{"credit-" + std::to_string(i), ResourceKind::artist, ResourceOrigin::catalog}, .title = names[i]});
    }
    return credits;
}

MusicResource SnapshotRenderer::sampleStation() {
    return MusicResource{.id = ResourceID{"sample-station", ResourceKind::station, ResourceOrigin::catalog},
                         .title = "Artist radio"};
}

void SnapshotRenderer::prepareScene(const std::string& scene, SnapshotModel& model) {
    if (scene == "history-notice") {
        model.storeEnvelope([](SettingsEnvelope& envelope) { envelope.listeningHistoryNoticeDismissed = false; });
    } else if (scene == "home" || scene.starts_with("discoveries") || scene.starts_with("playlist-name") ||
               scene == "playlist-picker") {
        // The sample model's own page; discovery is prepared by the renderer afterwards.
    } else if (scene.starts_with("empty-")) {
        SnapshotImportScenes::apply(scene, model);
    } else if (scene.starts_with("load-")) {
        SnapshotLoadScenes::apply(scene, model);
    } else if (scene == "sidebar-hidden") {
        // This exact name has to be tested before the "sidebar-" prefix below, which would also
        // match it and show the liked section instead of hiding the sidebar.
        model.navigation.setSidebarVisible(false);
    } else if (scene.starts_with("sidebar-")) {
        applySidebarScene(scene, model);
    } else if (scene.starts_with("explore-")) {
        // Both explore scenes get the same three items, of mixed kinds; only the selected section
        // differs, with genres for any name but "explore-curators".
        model.explore.setExploring(true);
        model.explore.selectSection(scene == "explore-curators" ? CatalogExploreSection::curators
                                                                : CatalogExploreSection::genres);
        model.explore.setItems(sampleExploreItems());
    } else if (scene == "library" || scene == "library-albums-layout") {
        if (scene == "library-albums-layout") {
            // The five layout albums replace all library resources, artists included, before the
            // browse page is opened on them.
            UserSnapshot snapshot = model.userData.snapshot();
            snapshot.libraryResources = layoutAlbums();
            model.userData.assignSnapshot(std::move(snapshot));
        }
        model.navigation.remember(true);
        model.navigation.leaveSearch();
        // Both library scenes open on songs; the layout scene then moves on from there to albums.
        model.navigation.showBrowse(BrowseCollection::library, BrowseCategory::songs);
        if (scene == "library-albums-layout") model.navigation.openBrowse(BrowseCategory::albums);
    } else if (scene == "playlist" || scene == "playlist-selected") {
        showPlaylist(scene, model);
    } else {
        // Artist and album scenes end here, and so does any name not matched above, which shows
        // the first album.
        showResourcePage(scene, model);
    }
}

// The first playlist is the one shown. Without playlists the page gets no current playlist, yet
// the sidebar still turns to the playlists section.
void SnapshotRenderer::showPlaylist(const std::string& scene, SnapshotModel& model) {
    const std::vector<LocalPlaylist>& playlists = model.userData.snapshot().playlists;
    model.page().setCurrentPlaylistID(playlists.empty() ? std::nullopt : std::optional(playlists.front().id));
    model.navigation.setSidebar(SidebarSection::playlists);
    // The selection falls on the second row, so a playlist with fewer than two entries is shown
    // with nothing selected.
    if (scene != "playlist-selected" || playlists.empty() || playlists.front().entries.size() < 2) return;
    PageSelection& selection = model.navigation.selection();
    selection.enterScope();
    // The row is identified by its playlist entry and not by its track, which tells apart two
    // entries of the same song.
    const TrackSelectionID second = TrackSelectionID::occurrence(playlists.front().entries[1].id);
    // The selection is changed on a copy and handed back whole. The row ids give the gesture the
    // order of the rows on the page.
    TrackSelection chosen = selection.trackSelection();
    chosen.apply(second, TrackSelectionGesture::replace, selection.rowIDs());
    selection.setTrackSelection(std::move(chosen));
}

void SnapshotRenderer::showResourcePage(const std::string& scene, SnapshotModel& model) {
    const bool artistPage = scene.starts_with("artist");
    const std::vector<MusicResource> found = libraryOfKind(model, artistPage ? ResourceKind::artist : ResourceKind::album);
    // A library without a resource of the wanted kind leaves the page as it was.
    if (found.empty()) return;
    const MusicResource& resource = found.front();
    model.page().setCurrentResource(resource);
    model.page().setResources({});
    if (!artistPage) {
        // Renumbering comes before the detail is built, because the detail takes its tracks from
        // the page; done later, the two would disagree on disc and track numbers. The prefix
        // covers "album-discs-filtered" as well, which then narrows the list by a filter.
        model.page().setTracks(renumbered(model.page().tracks(), scene.starts_with("album-discs")));
        if (scene == "album-discs-filtered") model.navigation.list().applyBrowseFilter("Quiet Gravity");
    }
    const std::vector<Track> tracks = model.page().tracks();
    CatalogDetail detail{.resource = resource,
                         .tracks = tracks,
                         .trackCount = std::int64_t(tracks.size()),
                         .releaseDate = Date::fromTimeIntervalSince1970(557452800),
                         .genres = {"Pop", "Soul"}};
    if (artistPage) {
        detail.albums = libraryOfKind(model, ResourceKind::album);
        // The shown artist is skipped by id, so it is not listed as related to itself.
        for (const MusicResource& artist : libraryOfKind(model, ResourceKind::artist)) {
            if (artist.id != resource.id) detail.relatedArtists.push_back(artist);
        }
        if (scene == "artist-station") detail.station = sampleStation();
    }
    model.page().setResourceDetail(detail);
    if (artistPage) {
        // The detail is a local value, so the sections reach the page only by setting it a second
        // time. The credits below follow the same pattern, for one album scene.
        detail.artistSections = sampleArtistSections();
        model.page().setResourceDetail(detail);
    }
    if (scene == "album-credits") {
        detail.creditedArtists = sampleCredits();
        model.page().setResourceDetail(detail);
    }
}

}  // namespace lorvane
