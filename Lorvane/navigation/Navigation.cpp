// The page model: opening, history, reloading and loading more.
#include "Lorvane/navigation/Navigation.h"

#include <algorithm>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneCore/model/LibraryReconciler.h"

namespace lorvane {

namespace {

// The phase of a page painted from a saved answer. A stale one is refreshing, not loading, because
// there is already something to show. Ready does not mean the read is skipped: open() and
// loadHome() run it either way.
PageLoad savedPhase(bool isFresh) { return isFresh ? PageLoad::ready() : PageLoad::refreshing(); }

// The pointer leads into the vector passed in, so it holds only as long as that vector stays alive
// and unchanged. Null means no playlist has the id.
const LocalPlaylist* findPlaylist(const std::vector<LocalPlaylist>& playlists, const UUID& id) {
    const auto found = std::find_if(playlists.begin(), playlists.end(),
                                    [&id](const LocalPlaylist& playlist) { return playlist.id == id; });
    return found == playlists.end() ? nullptr : &*found;
}

}  // namespace

// Members are built in the order the header declares them, not the order written here. The cache
// must come first, then the page, then the list, since each later part is handed references to
// earlier ones.
Navigation::Navigation(NavigationCatalog& catalog, NavigationUserData& userData, NavigationLibrary& library,
                       NavigationPlayback& playback, const AccessState& access, async::Executor& executor,
                       async::ContinuousClock& clock, const WallClock& wallClock)
    : catalog_(catalog),
      userData_(userData),
      library_(library),
      playback_(playback),
      wallClock_(wallClock),
      browseCache_(std::make_unique<BrowseDerivationCache>()),
      page_(std::make_unique<OpenPage>(*browseCache_, catalog, userData, library, access, executor, clock)),
      list_(std::make_unique<BrowseList>(*browseCache_, *page_, userData, library, wallClock)),
      selection_(std::make_unique<PageSelection>(*page_, *list_, userData)),
      pagePlayback_(std::make_unique<PagePlayback>(*page_, *list_, userData, playback)) {}

Navigation::~Navigation() = default;

void Navigation::leaveSearch() {
    if (search_) search_->leaveSearch();
}

// Without a search the state is a default PageSearch, so a history entry can be made either way.
PageSearch Navigation::saveSearch() const { return search_ ? search_->saveState() : PageSearch{}; }

void Navigation::stopSearchReads() {
    if (search_) search_->stop();
}

void Navigation::restoreSearch(const PageSearch& state) {
    if (search_) search_->restoreState(state);
}

async::Task<void> Navigation::reloadExplore() {
    if (search_) co_await search_->reloadExplore();
}

bool Navigation::canLoadMoreSearch() const { return search_ && search_->canLoadMore(); }

void Navigation::retrySearch() {
    if (search_) search_->retry();
}

void Navigation::setSidebar(SidebarSection section) {
    // The signal goes out only for a real change, so a view that writes back the value it was just
    // told starts no new round.
    if (sidebar_ == section) return;
    sidebar_ = section;
    emit sidebarChanged();
}

void Navigation::setSidebarVisible(bool visible) {
    if (sidebarVisible_ == visible) return;
    sidebarVisible_ = visible;
    emit sidebarVisibleChanged();
}

// Static and given a QPointer, because the page may be destroyed while the read is suspended. The
// pointer then turns null and the read ends without touching it. A cancelled read records no
// failure, so it is finished but not reported as failed.
async::Task<void> Navigation::detailRead(QPointer<OpenPage> page, UUID generation, MusicResource resource) {
    if (!page) co_return;
    std::exception_ptr failure;
    try {
        co_await page->loadResource(resource, generation);
    } catch (const async::CancellationError&) {
    } catch (...) {
        failure = std::current_exception();
    }
    // Checked again since the page may have gone during the await above.
    if (!page) co_return;
    if (failure) page->failLoad(failure, generation);
    page->finishLoad(generation);
}

async::Task<void> Navigation::readResource(UUID generation, MusicResource resource) {
    // The lambda is no coroutine itself: it passes copies to detailRead, whose frame owns them, so
    // the task does not depend on the lambda staying alive.
    OpenPage::Operation read = [page = QPointer<OpenPage>(page_.get()), generation, resource]() {
        return detailRead(page, generation, resource);
    };
    co_await page_->runRead(std::move(read));
}

// A station only starts playing: page and history stay as they are. Any other resource is shown at
// once, from its saved detail if there is one, and then read.
async::Task<void> Navigation::open(MusicResource resource) {
    if (resource.id.kind == ResourceKind::station) {
        co_await playback_.playStation(resource);
        co_return;
    }
    // Must come before anything below, as it stores the page and search state still on show. It
    // begins a navigation too, but the read has to carry the generation of the latest one, which
    // the next line returns.
    remember(true);
    const UUID generation = page_->beginNavigation();
    leaveSearch();
    showResource(resource, {}, {}, PageLoad::loading());
    if (auto saved = catalog_.savedDetail(resource); saved && page_->applyDetail(saved->value)) {
        page_->setLoadPhase(savedPhase(saved->isFresh));
    }
    co_await readResource(generation, resource);
}

// Clears what a previous page may have left behind, then shows the given content. It neither adds
// to the history nor begins a navigation: that is up to the caller. Without a resource it serves
// search answers.
void Navigation::showResource(std::optional<MusicResource> resource, std::vector<Track> tracks,
                              std::vector<MusicResource> resources, const PageLoad& phase) {
    page_->setCurrentResource(std::move(resource));
    page_->setResourceDetail(std::nullopt);
    page_->setCurrentPlaylistID(std::nullopt);
    page_->setTracks(std::move(tracks));
    page_->setResources(std::move(resources));
    page_->setBrowseCollection(std::nullopt);
    list_->applyBrowseFilter("");
    page_->setLoadPhase(phase);
}

// Returns a copy, so callers can go on using the playlist whatever later happens to the user's
// data.
std::optional<LocalPlaylist> Navigation::storedPlaylist(const UUID& id) const {
    const LocalPlaylist* playlist = findPlaylist(userData_.snapshot().playlists, id);
    if (playlist == nullptr) return std::nullopt;
    return *playlist;
}

void Navigation::openPlaylist(const UUID& id) {
    const auto playlist = storedPlaylist(id);
    if (!playlist) return;
    // Nothing is read here, yet the load is begun so that a home read still under way finds its
    // generation outdated and leaves this page alone.
    remember(true);
    leaveSearch();
    page_->setCurrentResource(std::nullopt);
    page_->setResourceDetail(std::nullopt);
    page_->setCurrentPlaylistID(id);
    page_->setTracks(playlist->tracks());
    page_->setResources({});
    page_->setBrowse(std::nullopt, BrowseCategory::all);
    list_->applyBrowseFilter("");
}

// A term alone is not enough: a resource, playlist or collection on show takes precedence. Explore
// is not ruled out here, so callers test isExploring() themselves.
bool Navigation::isSearchResultsPage() const {
    return page_->searchTerm().has_value() && !page_->currentResource() && !page_->currentPlaylistID() &&
           !page_->browseCollection();
}

void Navigation::openBrowse(BrowseCategory category) {
    if (isSearchResultsPage()) {
        const bool exploring = page_->isExploring();
        // The flag doubles as beginLoad. Leaving Explore begins a new load and stops the search's
        // reads, while narrowing results lets them run on.
        remember(exploring);
        if (!exploring) {
            // The search narrows its own results: the term and rows stay.
            page_->setSelectedCategory(category);
            list_->applyBrowseFilter("");
            return;
        }
    } else {
        remember(true);
    }
    leaveSearch();
    // The category all means no collection; any other one opens the library collection narrowed to
    // it.
    showBrowse(category == BrowseCategory::all ? std::nullopt : std::optional(BrowseCollection::library), category);
}

// Switches the lists only. openBrowse() has already remembered the old page and left the search;
// another caller must do so itself if it needs that.
void Navigation::showBrowse(std::optional<BrowseCollection> collection, BrowseCategory category) {
    page_->setCurrentResource(std::nullopt);
    page_->setResourceDetail(std::nullopt);
    page_->setCurrentPlaylistID(std::nullopt);
    page_->setTracks({});
    page_->setResources({});
    page_->setBrowse(collection, category);
    list_->setCollectionSort(BrowseSort::original);
    list_->applyBrowseFilter("");
}

void Navigation::showSearchAnswer(const std::optional<SavedAnswer<CatalogResults>>& answer) {
    if (!answer) {
        showResource(std::nullopt, {}, {}, PageLoad::loading());
        return;
    }
    showResource(std::nullopt, answer->value.tracks, answer->value.resources, savedPhase(answer->isFresh));
}

void Navigation::appendSearchResults(const CatalogResults& results) {
    page_->setTracks(LibraryReconciler::merge(results.tracks, page_->tracks()));
    page_->setResources(LibraryReconciler::merge(results.resources, page_->resources()));
    // The list shows rows up to its limit, so the limit grows with the results: from 50 to 100,
    // for example. Otherwise merged rows could stay hidden.
    list_->growLimit();
}

async::Task<void> Navigation::homeRead(QPointer<Navigation> navigation, UUID generation) {
    if (!navigation) co_return;
    std::exception_ptr failure;
    try {
        CatalogResults results = co_await navigation->catalog_.home();
        if (!navigation) co_return;
        OpenPage& page = *navigation->page_;
        // setRecentResources takes no generation, so the check is made here: an answer that
        // arrives after another navigation began is dropped.
        if (page.navigationGeneration() == generation) {
            page.setRecentResources(std::move(results.resources));
            page.finishLoad(generation);
        }
        co_return;
    } catch (const async::CancellationError&) {
    } catch (...) {
        failure = std::current_exception();
    }
    if (!navigation) co_return;
    if (failure) navigation->page_->failLoad(failure, generation);
    navigation->page_->finishLoad(generation);
}

// Paints and reads the recent resources only if the page shows them, but refreshes account
// playlists and artist relationships after that in either case. Without authorization nothing
// happens, not even the signal.
async::Task<void> Navigation::loadHome() {
    if (!page_->access().isAuthorized()) co_return;
    const UUID generation = page_->beginNavigation();
    emit loadingHome();
    if (page_->showsRecent()) {
        leaveSearch();
        page_->setCurrentResource(std::nullopt);
        page_->setCurrentPlaylistID(std::nullopt);
        page_->setTracks({});
        page_->setResources({});
        if (userData_.importLibrary()) {
            const auto saved = catalog_.savedAnswer("home", wallClock_.now());
            if (saved) page_->setRecentResources(saved->value.resources);
            if (saved) {
                page_->setLoadPhase(savedPhase(saved->isFresh));
            } else {
                // With no saved answer, resources kept from an earlier read still count as
                // content, so only an empty list shows as loading.
                page_->setLoadPhase(page_->recentResources().empty() ? PageLoad::loading() : PageLoad::refreshing());
            }
            OpenPage::Operation read = [navigation = QPointer<Navigation>(this), generation]() {
                return homeRead(navigation, generation);
            };
            co_await page_->runRead(std::move(read));
        } else {
            page_->setRecentResources({});
        }
    }
    // The home read may have taken a while. If another navigation began or the task was cancelled
    // meanwhile, the library refreshes are left out.
    if (page_->navigationGeneration() != generation || async::isCancelled()) co_return;
    co_await library_.refreshAccountPlaylists();
    co_await library_.refreshArtistRelationships();
}

// Tests Explore first, since a page with a term could also pass as search results. A resource is
// read again under a new generation but without remember(), so reloading adds no history entry. A
// page that fits no case is left alone.
async::Task<void> Navigation::reloadPage() {
    if (page_->isExploring()) {
        co_await reloadExplore();
        co_return;
    }
    if (isSearchResultsPage()) {
        retrySearch();
        co_return;
    }
    if (const auto resource = page_->currentResource()) {
        const UUID generation = page_->beginNavigation();
        page_->setLoadPhase(page_->hasContent() ? PageLoad::refreshing() : PageLoad::loading());
        co_await readResource(generation, *resource);
        co_return;
    }
    if (page_->showsRecent()) co_await loadHome();
}

// Counts the rows at hand, shown or not: 30 songs, 25 resources and 5 playlists make 60.
std::int64_t Navigation::localRowCount() {
    return static_cast<std::int64_t>(list_->tracks().size() + list_->resources().size() +
                                     list_->localPlaylists().size());
}

// Reveals rows already at hand before asking the search for more. With 50 of 60 visible only the
// limit grows; with all 60 visible the search loads. A playlist page never asks the search.
void Navigation::loadMore() {
    if (page_->currentPlaylistID() || list_->visibleCount() < localRowCount()) {
        list_->growLimit();
        return;
    }
    if (canLoadMoreSearch()) search_->loadMore();
}

// Speaks for the search only: it is false while local rows are still hidden, though loadMore()
// would reveal them.
bool Navigation::canLoadMore() {
    if (page_->currentPlaylistID()) return false;
    if (list_->visibleCount() < localRowCount()) return false;
    return canLoadMoreSearch();
}

// Matters only to an open local playlist. If the snapshot still has it, its songs are replaced and
// the selection is cut to rows that remain; if not, the page is emptied along with filter and
// selection.
void Navigation::applyRestoredData(const UserSnapshot& snapshot) {
    const auto id = page_->currentPlaylistID();
    if (!id) return;
    if (const LocalPlaylist* playlist = findPlaylist(snapshot.playlists, *id)) {
        page_->setTracks(playlist->tracks());
        std::vector<TrackSelectionID> rows;
        // Rows are identified by entry, not by song, so two entries of the same song stay separate
        // selections.
        for (const QueueEntry& entry : playlist->entries) rows.push_back(TrackSelectionID::occurrence(entry.id));
        selection_->prune(rows);
        return;
    }
    page_->setCurrentPlaylistID(std::nullopt);
    page_->setResources({});
    page_->setTracks({});
    page_->setResourceDetail(std::nullopt);
    list_->applyBrowseFilter("");
    selection_->setTrackSelection(TrackSelection{});
}

// Pages with a resource, playlist or search term keep their content. On the others the rows are
// dropped, while collection, filter and sort stay.
void Navigation::libraryReplaced() {
    if (page_->currentResource() || page_->currentPlaylistID() || page_->searchTerm()) return;
    page_->setResources({});
    page_->setTracks({});
    page_->setResourceDetail(std::nullopt);
}

void Navigation::applyPlaylistArtwork(const PlaylistArtworkIndex& index) {
    page_->applyPlaylistArtwork(index);
    // Remembered pages carry their own copies of resources, so they are rewritten too; otherwise
    // going back would bring the old artwork.
    history_.rewrite([&index](NavigationPage page) {
        if (page.resource) page.resource = index.applyToResource(*page.resource);
        for (MusicResource& resource : page.resources) resource = index.applyToResource(resource);
        return page;
    });
    emit historyChanged();
}

// Holds neither the resource's detail nor the load phase, which is why restorePage() works both
// out again.
NavigationPage Navigation::currentPage() const {
    return NavigationPage{
        .resource = page_->currentResource(),
        .playlistID = page_->currentPlaylistID(),
        .tracks = page_->tracks(),
        .resources = page_->resources(),
        .category = page_->selectedCategory(),
        .collection = page_->browseCollection(),
        .filter = list_->browseFilter(),
        .limit = list_->browseLimit(),
        .sort = list_->collectionSort(),
        .search = saveSearch(),
    };
}

// Call it before changing the page, since it stores what is on show now. With beginLoad false,
// running reads and the current generation are left as they are.
void Navigation::remember(bool beginLoad) {
    history_.visit(currentPage());
    emit historyChanged();
    if (!beginLoad) return;
    page_->beginNavigation();
    stopSearchReads();
}

async::Task<void> Navigation::goBack() {
    // The page on show is handed over in exchange, so that goForward() can return to it. With
    // nothing to go back to, the page stays.
    auto popped = history_.back(currentPage());
    emit historyChanged();
    if (!popped) co_return;
    co_await restorePage(std::move(*popped));
}

async::Task<void> Navigation::goForward() {
    auto popped = history_.forward(currentPage());
    emit historyChanged();
    if (!popped) co_return;
    co_await restorePage(std::move(*popped));
}

async::Task<void> Navigation::restorePage(NavigationPage page) {
    const UUID generation = page_->beginNavigation();
    stopSearchReads();
    page_->restore(page);
    list_->restore(page);
    restoreSearch(page.search);
    if (page.search.isExploring) {
        co_await reloadExplore();
        co_return;
    }
    if (page.playlistID) {
        const auto playlist = storedPlaylist(*page.playlistID);
        // The songs come from the stored playlist rather than the history entry, as it may have
        // been edited since. If it is gone, the page ends up empty and without an id.
        page_->setTracks(playlist ? playlist->tracks() : std::vector<Track>{});
        if (!playlist) page_->setCurrentPlaylistID(std::nullopt);
        co_return;
    }
    if (!page.resource) {
        // Searches again only if the page was left before its answer came; an answered search
        // keeps the restored rows.
        if (!page.collection && page.search.term && !page.search.answered && page_->access().isAuthorized()) retrySearch();
        co_return;
    }
    if (!page_->access().isAuthorized()) co_return;
    if (auto saved = catalog_.savedDetail(*page.resource); saved && page_->applyDetail(saved->value)) {
        page_->setLoadPhase(savedPhase(saved->isFresh));
    } else {
        // Rows restored from the history count as content, so they stay in view as refreshing
        // during the read.
        page_->setLoadPhase(page_->hasContent() ? PageLoad::refreshing() : PageLoad::loading());
    }
    co_await readResource(generation, *page.resource);
}

// Cleans the history even when another page is open, so back and forward cannot reach the
// playlist. If it is the open page, that is cleared without remember(), which would put it back
// into the history.
void Navigation::forgetPlaylist(const UUID& id) {
    history_.removeAll([&id](const NavigationPage& page) { return page.playlistID == id; });
    emit historyChanged();
    if (page_->currentPlaylistID() != id) return;
    page_->beginNavigation();
    page_->setCurrentResource(std::nullopt);
    page_->setCurrentPlaylistID(std::nullopt);
    page_->setTracks({});
    page_->setResources({});
    leaveSearch();
    page_->setBrowse(std::nullopt, BrowseCategory::all);
    list_->applyBrowseFilter("");
}

void Navigation::clearHistory() {
    // A new history has to be given the limit again.
    history_ = NavigationHistory<NavigationPage>(historyLimit);
    emit historyChanged();
}

}  // namespace lorvane
