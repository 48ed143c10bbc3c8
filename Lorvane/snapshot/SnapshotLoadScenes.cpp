// The page-load scenes' states.
#include "Lorvane/snapshot/SnapshotLoadScenes.h"

#include <algorithm>

#include "LorvaneCore/model/LibraryReconciler.h"

namespace lorvane {

namespace {

// Puts the page, search or Explore state of the model into the load state a scene names. apply
// chooses the branch and the show helpers fill in or clear the content, using the first album or
// artist found in the user's library as the subject. Songs already on the page are reused for
// details, so the helpers must run before anything clears them. Scene names without a branch of
// their own become a failed album page, with the cause taken from reason.
std::optional<MusicResource> firstLibrary(const SnapshotModel& model, ResourceKind kind) {
    const auto& resources = model.userData.snapshot().libraryResources;
    const auto found = std::find_if(resources.begin(), resources.end(),
                                    [kind](const MusicResource& resource) { return resource.id.kind == kind; });
    return found != resources.end() ? std::optional(*found) : std::nullopt;
}

}  // namespace

std::vector<MusicResource> SnapshotLoadScenes::sampleAlbums(const std::string& prefix) {
    std::vector<MusicResource> albums;
    for (int i = 0; i < 3; ++i) {
        albums.push_back(MusicResource{
            .id = ResourceID{prefix + std::to_string(i), ResourceKind::album, ResourceOrigin::catalog},
            .title = "Lantern Years",
            .subtitle = "Fennel Radio",
            .releaseDate = Date::fromTimeIntervalSince1970(303264000)});
    }
    return albums;
}

// The count is taken from the list passed in, so it agrees with the songs shown and is 0 for an
// empty list. The release date and genres are fixed samples, not read from the album.
CatalogDetail SnapshotLoadScenes::albumDetail(const MusicResource& album, const std::vector<Track>& tracks) {
    return CatalogDetail{.resource = album,
                         .tracks = tracks,
                         .trackCount = std::int64_t(tracks.size()),
                         .releaseDate = Date::fromTimeIntervalSince1970(557452800),
                         .genres = {"Pop", "Soul"}};
}

PageLoad::Reason SnapshotLoadScenes::reason(const std::string& scene) {
    if (scene == "load-failed-applemusic") return PageLoad::Reason::appleMusic;
    if (scene == "load-failed-permission") return PageLoad::Reason::noPermission;
    if (scene == "load-failed-subscription") return PageLoad::Reason::noSubscription;
    if (scene == "load-failed-unavailable") return PageLoad::Reason::unavailable;
    if (scene == "load-failed-unknown") return PageLoad::Reason::unknown;
    // Names not listed above count as offline, so every scene that reaches the last branch of
    // apply has a cause to show.
    return PageLoad::Reason::offline;
}

void SnapshotLoadScenes::showSearchPage(SnapshotModel& model, const PageLoad& load, bool keepsContent) {
    // The query, the term and the answered flag are set together, so the page stands for a search
    // already made rather than one still being typed.
    model.search.setQuery(sampleQuery);
    model.search.setSearchTerm(std::string(sampleQuery));
    model.search.setSearchAnswered(true);
    model.page().setCurrentResource(std::nullopt);
    // "load-more-failed" keeps the content, because its failure concerns further results and not
    // those already on the page.
    if (!keepsContent) {
        model.page().setTracks({});
        model.page().setResources({});
    }
    model.page().setLoad(load);
}

void SnapshotLoadScenes::showAlbumDetail(SnapshotModel& model, const std::optional<MusicResource>& album,
                                         bool withDetail) {
    model.page().setCurrentResource(album);
    model.page().setResources({});
    // The detail is built from the page's present songs, so they are cleared only in the other
    // branch. Without an album that branch runs even when a detail was asked for.
    if (withDetail && album) {
        model.page().setResourceDetail(albumDetail(*album, model.page().tracks()));
    } else {
        model.page().setTracks({});
    }
}

void SnapshotLoadScenes::showArtistMoreFailed(SnapshotModel& model) {
    const std::optional<MusicResource> artist = firstLibrary(model, ResourceKind::artist);
    // With no artist in the library, the page stays as it was.
    if (!artist) return;
    model.page().setCurrentResource(artist);
    model.page().setResources({});
    const std::vector<MusicResource> albums = LibraryReconciler::merge(sampleAlbums("album-"), std::vector<MusicResource>{});
    const std::vector<Track> songs = model.page().tracks();
    // The section claims more albums than the three loaded, which gives the failure below
    // something to refer to. The loaded count must match the number sampleAlbums makes.
    model.page().setResourceDetail(CatalogDetail{
        .resource = *artist,
        .tracks = songs,
        .artistSections = std::vector<ArtistCatalogSection>{ArtistCatalogSection{
            .kind = ArtistCatalogSectionKind::albums, .resources = albums, .hasMore = true, .loadedCount = 3}},
        .trackCount = std::int64_t(songs.size())});
    // The failure is keyed by section kind, so it must name the same kind as the section above.
    // The page's own load state is not changed here.
    model.page().setArtistSectionFailuresValue({{ArtistCatalogSectionKind::albums, PageLoad::Reason::appleMusic}});
}

void SnapshotLoadScenes::apply(const std::string& scene, SnapshotModel& model) {
    // This stays empty when the library has no album, and the album scenes then set a page without
    // a current resource.
    const std::optional<MusicResource> album = firstLibrary(model, ResourceKind::album);
    if (scene == "load-loading") {
        showSearchPage(model, PageLoad::loading(), false);
    } else if (scene == "load-slow") {
        showSearchPage(model, PageLoad::slow(), false);
    } else if (scene == "load-more-failed") {
        // The page itself is ready; the offline failure goes into the search's separate state for
        // further results, with more results marked as available.
        showSearchPage(model, PageLoad::ready(), true);
        model.search.setSearchHasMore(true);
        model.search.setMore(PageLoad::moreFailed(PageLoad::Reason::offline));
    } else if (scene == "load-refreshing") {
        showAlbumDetail(model, album, true);
        model.page().setLoad(PageLoad::refreshing());
    } else if (scene == "load-kept") {
        // The page is the same as for "load-refreshing", and only the load state differs.
        showAlbumDetail(model, album, true);
        model.page().setLoad(PageLoad::keptSaved(PageLoad::Reason::offline));
    } else if (scene == "load-home-failed") {
        // The failed home page loses its recent resources, while "load-home-kept" leaves them in
        // place under the saved state.
        model.page().setRecentResources({});
        model.page().setLoad(PageLoad::failed(PageLoad::Reason::appleMusic));
    } else if (scene == "load-home-kept") {
        model.page().setLoad(PageLoad::keptSaved(PageLoad::Reason::offline));
    } else if (scene == "load-explore-slow") {
        model.explore.setExploring(true);
        model.explore.selectSection(CatalogExploreSection::charts);
        model.explore.setItems({});
        model.page().setTracks({});
        // Explore has a load state of its own, so slow is set there and not on the page.
        model.explore.setLoad(PageLoad::slow());
    } else if (scene == "load-artist-more-failed") {
        showArtistMoreFailed(model);
    } else {
        // The album stays as the heading resource, but its lists are emptied.
        // "load-failed-permission", for example, gives an album page without songs that failed
        // with noPermission.
        model.page().setCurrentResource(album);
        model.page().setResources({});
        model.page().setTracks({});
        model.page().setLoad(PageLoad::failed(reason(scene)));
    }
}

}  // namespace lorvane
