// The open page: its observed state, identity, load state machine and page reads.
#include "Lorvane/navigation/OpenPage.h"

#include <algorithm>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/library/LibraryArtistIndex.h"
#include "LorvaneCore/model/LibraryReconciler.h"
#include "LorvaneCore/model/TrackIdentity.h"
#include "LorvaneCore/navigation/PageScope.h"

namespace lorvane {

namespace {

// The three kinds finishLoad leaves standing, so ending a read does not replace its reported
// failure with ready.
bool isFailure(const PageLoad& load) {
    const auto kind = load.kind();
    return kind == PageLoad::Case::failed || kind == PageLoad::Case::keptSaved || kind == PageLoad::Case::moreFailed;
}

// An artist with an artistSource is shown with songs found in the user's library. loadResource
// takes its own path for it, and the catalog's track list does not replace those songs.
bool isLibraryCreditArtist(const MusicResource& resource) {
    return resource.id.kind == ResourceKind::artist && resource.artistSource.has_value();
}

}  // namespace

OpenPage::OpenPage(BrowseDerivationCache& browseCache, NavigationCatalog& catalog, NavigationUserData& userData,
                   NavigationLibrary& library, const AccessState& access, async::Executor& executor,
                   async::ContinuousClock& clock)
    : slowWatch_(executor, clock),
      browseCache_(browseCache),
      catalog_(catalog),
      userData_(userData),
      library_(library),
      access_(access),
      executor_(executor) {}

OpenPage::~OpenPage() {
    // The reads' coroutines check the page through a guarded pointer; cancelling them here only
    // ends them sooner.
    for (auto& [key, read] : reads_) read.cancel();
    if (warming_) warming_.cancel();
}

void OpenPage::setCurrentResource(std::optional<MusicResource> resource) {
    if (currentResource_ == resource) return;
    currentResource_ = std::move(resource);
    emit currentResourceChanged();
}

void OpenPage::setCurrentPlaylistID(std::optional<UUID> id) {
    if (currentPlaylistID_ == id) return;
    currentPlaylistID_ = id;
    emit currentPlaylistIDChanged();
}

void OpenPage::setBrowseCollection(std::optional<BrowseCollection> collection) {
    if (browseCollection_ == collection) return;
    browseCollection_ = collection;
    emit browseCollectionChanged();
}

void OpenPage::setSelectedCategory(BrowseCategory category) {
    if (selectedCategory_ == category) return;
    selectedCategory_ = category;
    emit selectedCategoryChanged();
}

void OpenPage::setResourceDetail(std::optional<CatalogDetail> detail) {
    resourceDetail_ = std::move(detail);
    emit resourceDetailChanged();
}

// The revision advances before the equality test and before the signal, so a slot that rebuilds a
// derived list on tracksChanged already sees the new number.
void OpenPage::setTracks(std::vector<Track> tracks) {
    ++browseCache_.revisions.catalogTracks;
    if (tracks_ == tracks) return;
    tracks_ = std::move(tracks);
    emit tracksChanged();
}

void OpenPage::setResources(std::vector<MusicResource> resources) {
    ++browseCache_.revisions.catalogResources;
    if (resources_ == resources) return;
    resources_ = std::move(resources);
    emit resourcesChanged();
}

void OpenPage::setRecentResources(std::vector<MusicResource> resources) {
    ++browseCache_.revisions.recent;
    if (recentResources_ == resources) return;
    recentResources_ = std::move(resources);
    emit recentResourcesChanged();
}

void OpenPage::setLoad(const PageLoad& load) {
    if (load_ == load) return;
    load_ = load;
    emit loadChanged();
}

void OpenPage::setArtistSectionFailuresValue(std::unordered_map<ArtistCatalogSectionKind, PageLoad::Reason> failures) {
    if (artistSectionFailures_ == failures) return;
    artistSectionFailures_ = std::move(failures);
    emit artistSectionFailuresChanged();
}

// The exploreScope hook is asked only while exploring; otherwise its field stays an empty string.
std::string OpenPage::scope() const {
    return PageScope::text(PageScope::Page{
        .isExploring = isExploring(),
        .exploreScope = isExploring() ? exploreScope() : std::string(),
        .playlistID = currentPlaylistID_,
        .resource = currentResource_,
        .searchTerm = searchTerm(),
        .collection = browseCollection_,
        .category = selectedCategory_,
    });
}

bool OpenPage::isHome() const {
    return !isExploring() && !currentResource_ && !currentPlaylistID_ && !searchTerm() && !browseCollection_ &&
           selectedCategory_ == BrowseCategory::all;
}

// Unlike isHome, the second test does not look at the category, so the recent collection counts
// under every selected category.
bool OpenPage::showsRecent() const {
    if (isHome()) return true;
    return browseCollection_ == BrowseCollection::recent && !isExploring() && !currentResource_ &&
           !currentPlaylistID_ && !searchTerm();
}

// Recent rows do not count: a page with nothing but recentResources_ filled has no content here.
bool OpenPage::hasContent() const {
    return !tracks_.empty() || !resources_.empty() || resourceDetail_.has_value();
}

// Ends everything tied to the page being left, but keeps its rows, resource and browse choice;
// callers replace those themselves. Reads started afterwards must carry the returned generation,
// because results tagged with an older one are dropped.
UUID OpenPage::beginNavigation() {
    for (auto& [key, read] : reads_) read.cancel();
    reads_.clear();
    if (warming_) warming_.cancel();
    warming_ = {};
    // Cancelling may come too late for a read that already has its answer. The new generation
    // covers that case: the read compares its own tag with this one and gives up.
    navigationGeneration_ = UUID::random();
    loadingArtistSections_.clear();
    emit loadingArtistSectionsChanged();
    artistSectionFailures_.clear();
    emit artistSectionFailuresChanged();
    slowWatch_.cancel();
    setLoad(PageLoad::ready());
    return navigationGeneration_;
}

// Every phase change drops the previous watch, and only loading arms a new one. A page that stays
// in loading therefore turns slow when the watch fires, while ready, refreshing and loadingMore
// are left unwatched.
void OpenPage::setLoadPhase(const PageLoad& phase) {
    setLoad(phase);
    slowWatch_.cancel();
    if (load_.kind() != PageLoad::Case::loading) return;
    QPointer<OpenPage> page(this);
    const UUID generation = navigationGeneration_;
    slowWatch_.start([page, generation] { markSlow(page, generation); });
}

// Static and given a guarded pointer, because the watch may fire after the page is gone. The
// generation test rejects a watch set for an earlier page, and the kind test keeps a page that has
// since become ready, refreshing or failed from being marked slow.
void OpenPage::markSlow(const QPointer<OpenPage>& page, const UUID& generation) {
    if (!page || page->navigationGeneration_ != generation) return;
    if (page->load_.kind() == PageLoad::Case::loading) page->setLoad(PageLoad::slow());
}

// Moves on only from loading or slow, once something can be shown while the read continues. The
// kind also decides how a later error is reported: failLoad turns refreshing into keptSaved
// instead of failed.
void OpenPage::markRefreshing() {
    const auto kind = load_.kind();
    if (kind == PageLoad::Case::loading || kind == PageLoad::Case::slow) setLoad(PageLoad::refreshing());
}

// A stale generation returns before the watch is cancelled, since by then the watch belongs to the
// newer page. Calling this after failLoad is fine: the failure stays and only the watch ends.
void OpenPage::finishLoad(const UUID& generation) {
    if (navigationGeneration_ != generation) return;
    if (!isFailure(load_)) setLoad(PageLoad::ready());
    slowWatch_.cancel();
}

// The state at the time of the error picks the outcome: nothing shown yet gives failed, saved
// content on show gives keptSaved, and a further page of rows gives moreFailed. In other states,
// such as ready or an earlier failure, the error changes nothing.
void OpenPage::failLoad(std::exception_ptr error, const UUID& generation) {
    if (navigationGeneration_ != generation) return;
    const PageLoad::Reason reason = failureReason(error);
    switch (load_.kind()) {
        case PageLoad::Case::loading:
        case PageLoad::Case::slow: setLoad(PageLoad::failed(reason)); break;
        case PageLoad::Case::refreshing: setLoad(PageLoad::keptSaved(reason)); break;
        case PageLoad::Case::loadingMore: setLoad(PageLoad::moreFailed(reason)); break;
        default: break;
    }
}

// The category goes first, so a slot on browseCollectionChanged already reads the matching
// category.
void OpenPage::setBrowse(std::optional<BrowseCollection> collection, BrowseCategory category) {
    setSelectedCategory(category);
    setBrowseCollection(collection);
}

// Puts back the rows and identity but drops the detail, so hasContent depends on the restored rows
// until a detail is set again. Generation, load state and recent rows are not touched here.
void OpenPage::restore(const NavigationPage& page) {
    setCurrentResource(page.resource);
    setResourceDetail(std::nullopt);
    setCurrentPlaylistID(page.playlistID);
    setSelectedCategory(page.category);
    setBrowseCollection(page.collection);
    setResources(page.resources);
    setTracks(page.tracks);
}

void OpenPage::clear() {
    setTracks({});
    setResources({});
    setRecentResources({});
    setCurrentPlaylistID(std::nullopt);
    setCurrentResource(std::nullopt);
    setResourceDetail(std::nullopt);
    setBrowseCollection(std::nullopt);
    setSelectedCategory(BrowseCategory::all);
    beginNavigation();
}

// With no local playlist open the empty optional differs from every id, so the call does nothing.
void OpenPage::refreshPlaylist(const LocalPlaylist& playlist) {
    if (currentPlaylistID_ != playlist.id) return;
    setTracks(playlist.tracks());
}

void OpenPage::applyPlaylistArtwork(const PlaylistArtworkIndex& index) {
    // Takes the list by value on purpose. The setters compare the new list with the stored one, so
    // editing the stored list in place would make both equal and no signal would be sent.
    auto apply = [&index](std::vector<MusicResource> list) {
        for (MusicResource& resource : list) resource = index.applyToResource(resource);
        return list;
    };
    setResources(apply(resources_));
    setRecentResources(apply(recentResources_));
    if (currentResource_) setCurrentResource(index.applyToResource(*currentResource_));
    if (resourceDetail_) {
        CatalogDetail detail = *resourceDetail_;
        detail.resource = index.applyToResource(detail.resource);
        setResourceDetail(std::move(detail));
    }
}

// The read runs as its own task, registered under a random key so that beginNavigation and the
// destructor can cancel it. Errors do not reach the caller, so an operation has to record its
// failure on the page before it ends.
async::Task<void> OpenPage::runRead(Operation operation) {
    const UUID key = UUID::random();
    async::TaskHandle<void> read = async::spawn(executor_, std::move(operation));
    reads_[key] = read;
    QPointer<OpenPage> self(this);
    auto awaitRead = [read]() -> async::Task<void> { co_await read.value(); };
    auto cancelRead = [read] { read.cancel(); };
    try {
        co_await async::withCancellationHandler(awaitRead, cancelRead);
    } catch (...) {
        // A read reports through the page itself; its end, however it came, is all we wait for.
    }
    // The page may have been destroyed during the wait. If beginNavigation has already cleared the
    // map, erasing the missing key does nothing.
    if (self) self->reads_.erase(key);
}

// The reference points into the page's cached index, which is replaced when the library becomes
// another list, so use it at once and do not keep it across a suspension.
const LibrarySongIndex& OpenPage::libraryIndex() const {
    // A changed library is a new list (its items are copied before they change while the index
    // shares them), so the index still describes the library while it shares its items.
    const SharedList<Track>& library = userData_.snapshot().library;
    if (!libraryIndex_.indexes(library)) libraryIndex_ = LibrarySongIndex(library);
    return libraryIndex_;
}

CatalogDetail OpenPage::enriched(CatalogDetail detail) const {
    // The sources must be looked up before the next line moves the tracks away.
    std::vector<Track> sources = libraryIndex().sourcesFor(detail.tracks);
    detail.tracks = TrackIdentity::enriched(std::move(detail.tracks), sources);
    detail.resource = library_.withStoredArtwork(detail.resource);
    return detail;
}

// Refuses a detail for another resource, and also one for an artist with an artistSource, whose
// rows come from the library. False means nothing was changed.
bool OpenPage::applyDetail(CatalogDetail detail) {
    if (!currentResource_ || detail.resource.id != currentResource_->id || currentResource_->artistSource) {
        return false;
    }
    detail = enriched(std::move(detail));
    // Copied before the detail is moved into place, since the page keeps the songs both in the
    // detail and as its rows.
    std::vector<Track> tracks = detail.tracks;
    setResourceDetail(std::move(detail));
    setTracks(std::move(tracks));
    return true;
}

// Fills the page for a resource. A catalog error is not caught here and passes to the awaiting
// caller, which has to hand it to failLoad for the page to show it. After each wait the guarded
// pointer is tested before any member is read, because the page may be gone.
async::Task<void> OpenPage::loadResource(MusicResource resource, UUID generation) {
    if (generation != navigationGeneration_) co_return;
    QPointer<OpenPage> self(this);
    loadingArtistSections_.clear();
    emit loadingArtistSectionsChanged();

    if (isLibraryCreditArtist(resource)) {
        std::vector<Track> songs = libraryIndex().artistTracks(resource.id);
        setCurrentResource(resource);
        setResourceDetail(CatalogDetail{.resource = resource,
                                        .tracks = songs,
                                        .trackCount = static_cast<std::int64_t>(songs.size())});
        setTracks(songs);
        // The library songs are already on show, so the page counts as refreshing while the
        // catalog is asked, and an error from there leads to keptSaved.
        markRefreshing();
        warm(songs);
        // Without authorization, or in sample mode, the library songs are the whole answer and the
        // catalog is not asked.
        if (!access_.isAuthorized() || access_.isSampleMode()) co_return;
        CatalogDetail detail = co_await catalog_.detail(resource);
        if (!self || generation != navigationGeneration_ || !currentResource_ ||
            currentResource_->id != resource.id) {
            co_return;
        }
        applyArtistDetail(std::move(detail), resource, songs);
        co_return;
    }

    CatalogDetail detail = co_await catalog_.detail(resource);
    if (!self || generation != navigationGeneration_) co_return;
    detail = enriched(std::move(detail));
    std::vector<Track> tracks = detail.tracks;
    // The catalog's version of the resource, with stored artwork applied, replaces the one the
    // page was opened with. It is copied out because the detail is moved two lines below.
    const MusicResource shown = detail.resource;
    setCurrentResource(shown);
    setResourceDetail(std::move(detail));
    setTracks(tracks);
    library_.learnPlaylistArtwork({shown});
    warm(std::move(tracks));
}

// Keeps what else the catalog's detail brings, such as the artist sections, but puts the library's
// artist, songs and count over it. With 12 library songs the count shown is 12, whatever the
// catalog reported.
void OpenPage::applyArtistDetail(CatalogDetail detail, const MusicResource& artist, const std::vector<Track>& songs) {
    if (detail.resource.id != artist.id || !currentResource_ || currentResource_->id != artist.id) return;
    detail.resource = artist;
    detail.tracks = songs;
    detail.trackCount = static_cast<std::int64_t>(songs.size());
    setResourceDetail(std::move(detail));
    setTracks(songs);
}

async::Task<void> OpenPage::loadArtistSection(ArtistCatalogSectionKind kind) {
    if (!currentResource_ || currentResource_->id.kind != ResourceKind::artist) co_return;
    if (!resourceDetail_ || !resourceDetail_->artistSections) co_return;
    const auto& sections = *resourceDetail_->artistSections;
    const auto section = std::find_if(sections.begin(), sections.end(),
                                      [kind](const ArtistCatalogSection& s) { return s.kind == kind; });
    if (section == sections.end()) co_return;
    // A section already being read is not asked again, so repeated calls while scrolling start one
    // read per kind.
    if (!section->hasMore || loadingArtistSections_.contains(kind)) co_return;

    const UUID generation = navigationGeneration_;
    // The next page starts where the last ended: with 25 rows loaded the read asks from offset 25.
    // The same number later proves that the answer still fits.
    const std::int64_t offset = section->loadedCount;
    loadingArtistSections_.insert(kind);
    emit loadingArtistSectionsChanged();
    artistSectionFailures_.erase(kind);
    emit artistSectionFailuresChanged();

    QPointer<OpenPage> self(this);
    // The resource is copied into the closure, since currentResource_ may change before the read
    // starts.
    Operation read = [self, resource = *currentResource_, kind, offset, generation]() {
        return readArtistSection(self, resource, kind, offset, generation);
    };
    co_await runRead(std::move(read));
    // Reached after success, failure or cancellation of the read alike, because runRead swallows
    // its errors; otherwise the kind would stay marked as loading and block later calls.
    if (self) self->finishArtistSection(generation, kind);
}

// Takes its arguments by value, as they must live in the coroutine across the wait. A cancellation
// leaves no failure on the section; other errors are stored under the kind, if the page is still
// in the same generation.
async::Task<void> OpenPage::readArtistSection(QPointer<OpenPage> page, MusicResource resource,
                                              ArtistCatalogSectionKind kind, std::int64_t offset, UUID generation) {
    if (!page) co_return;
    std::exception_ptr failure;
    try {
        CatalogResults results = co_await page->catalog_.artistSection(resource, kind, offset);
        if (page) page->applyArtistSectionPage(results, resource.id, kind, offset, generation);
        co_return;
    } catch (const async::CancellationError&) {
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!page || page->navigationGeneration_ != generation) co_return;
    page->artistSectionFailures_.insert_or_assign(kind, page->failureReason(failure));
    emit page->artistSectionFailuresChanged();
}

// Works on a copy of the detail and stores it whole, so the change is announced once. For example,
// at loadedCount 25 an answer of 25 rows read at offset 25 raises the count to 50; a second answer
// for offset 25 then no longer matches and is dropped.
void OpenPage::applyArtistSectionPage(const CatalogResults& results, const ResourceID& resourceID,
                                      ArtistCatalogSectionKind kind, std::int64_t offset, const UUID& generation) {
    if (generation != navigationGeneration_ || !currentResource_ || currentResource_->id != resourceID) return;
    if (!resourceDetail_ || resourceDetail_->resource.id != resourceID || !resourceDetail_->artistSections) return;
    CatalogDetail detail = *resourceDetail_;
    auto& sections = *detail.artistSections;
    const auto section = std::find_if(sections.begin(), sections.end(),
                                      [kind](const ArtistCatalogSection& s) { return s.kind == kind; });
    // A page read at another offset is stale or a duplicate.
    if (section == sections.end() || section->loadedCount != offset) return;
    section->resources = LibraryReconciler::merge(results.resources, section->resources);
    // An empty answer ends the section even if the catalog says there is more, as the offset would
    // not advance and the same page would be asked for again.
    section->hasMore = results.hasMore && !results.resources.empty();
    // Counts the rows of the answer, not the length of the merged list, because the offset follows
    // the catalog's own numbering.
    section->loadedCount = offset + static_cast<std::int64_t>(results.resources.size());
    setResourceDetail(std::move(detail));
}

// After a new navigation the set belongs to the next page, which may be loading the same kind, so
// a late finish must not erase its mark.
void OpenPage::finishArtistSection(const UUID& generation, ArtistCatalogSectionKind kind) {
    if (generation != navigationGeneration_) return;
    loadingArtistSections_.erase(kind);
    emit loadingArtistSectionsChanged();
}

// Reads the first songs ahead, one after another, replacing any warming still running. It is not
// registered in reads_, so readCount leaves it out.
void OpenPage::warm(std::vector<Track> tracks) {
    if (warming_) warming_.cancel();
    const UUID authorization = access_.authorizationGeneration();
    // At most three songs are warmed: a list of five loses its last two, and a shorter list is
    // kept whole.
    if (tracks.size() > 3) tracks.erase(tracks.begin() + 3, tracks.end());
    QPointer<OpenPage> page(this);
    auto body = [page, authorization, tracks = std::move(tracks)]() -> async::Task<void> {
        if (!page) co_return;
        for (const Track& track : tracks) {
            // Tested again before each song, since the page may close or the authorization change
            // while the previous one is read.
            if (!page || page->access_.authorizationGeneration() != authorization) co_return;
            try {
                co_await page->catalog_.warmSong(track);
            } catch (...) {
                co_return;  // warming is only a head start; the first failure ends it
            }
        }
    };
    warming_ = async::spawn(executor_, std::move(body));
}

}  // namespace lorvane
