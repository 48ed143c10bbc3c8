// The catalog search model.
#include "Lorvane/navigation/Search.h"

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/foundation/AssignChanged.h"
#include "LorvaneCore/navigation/CatalogSearch.h"

namespace lorvane {

namespace {

// Waits for a task's end, handing the waiter's cancellation on to it.
template <class T>
async::Task<void> awaitEnd(async::TaskHandle<T> task) {
    auto wait = [task]() -> async::Task<void> { co_await task.value(); };
    // Cancelling the waiter cancels the task as well, so a caller that gives up doesn't leave the
    // task running behind it.
    auto cancelTask = [task] { task.cancel(); };
    try {
        co_await async::withCancellationHandler(wait, cancelTask);
    } catch (...) {
        // The task reports through the models; only its end matters here.
    }
}

}  // namespace

Search::Search(NavigationCatalog& catalog, Navigation& navigation, SearchExplore& explore,
               SearchAttribution& attribution, const AccessState& access, async::Executor& executor,
               async::ContinuousClock& clock)
    : catalog_(catalog),
      navigation_(navigation),
      explore_(explore),
      attribution_(attribution),
      access_(access),
      executor_(executor),
      clock_(clock) {
    // The catalog is held by reference, so it must outlive every use of this function.
    searchCatalog = [&catalog](std::string term, std::int64_t offset) {
        return catalog.search(std::move(term), offset);
    };
}

void Search::setSearchAnswered(bool answered) {
    assignChanged(*this, searchAnswered_, answered, &Search::searchAnsweredChanged);
}

Search::~Search() {
    // Only a connected Search detaches, so destroying one that never connected can't remove
    // another from the navigation.
    if (connected_) navigation_.setSearch(nullptr);
    if (searchTask_) searchTask_.cancel();
    if (moreTask_) moreTask_.cancel();
    if (creditRead_) creditRead_.cancel();
}

void Search::connectNavigation() {
    QPointer<Search> self(this);
    navigation_.setSearch(this);
    connected_ = true;
    // The page may still ask for the term after this object is gone; the guarded pointer then
    // gives no term instead of a dangling read.
    navigation_.page().searchTerm = [self] { return self ? self->searchTerm() : std::nullopt; };
}

void Search::setQuery(std::string query) {
    if (query_ == query) return;
    query_ = std::move(query);
    emit queryChanged();
}

void Search::setSearchTerm(std::optional<std::string> term) {
    if (searchTerm_ == term) return;
    searchTerm_ = std::move(term);
    emit searchTermChanged();
}

void Search::setSearchOffset(std::int64_t offset) {
    if (searchOffset_ == offset) return;
    searchOffset_ = offset;
    emit searchOffsetChanged();
}

void Search::setSearchHasMore(bool hasMore) {
    if (searchHasMore_ == hasMore) return;
    searchHasMore_ = hasMore;
    emit searchHasMoreChanged();
}

void Search::setMore(const PageLoad& more) {
    if (more_ == more) return;
    more_ = more;
    emit moreChanged();
}

void Search::setIsResolvingCredit(bool resolving) {
    if (isResolvingCredit_ == resolving) return;
    isResolvingCredit_ = resolving;
    emit isResolvingCreditChanged();
}

void Search::clearForExplore() {
    setQuery("");
    setSearchTerm(std::nullopt);
    setSearchAnswered(false);
}

bool Search::isResultsPage() const {
    const OpenPage& page = navigation_.page();
    return !page.currentResource() && !page.currentPlaylistID() && !explore_.isExploring();
}

bool Search::isMoreBusy() const { return more_.isBusy(); }

void Search::submit(const std::string& text) {
    const auto term = CatalogSearch::trimmedTerm(text);
    if (!term) {
        stop();
        // The task may run after this object is destroyed, so it holds a guarded pointer and
        // checks it first.
        auto body = [self = QPointer<Search>(this)]() -> async::Task<void> {
            if (!self) co_return;
            Navigation& navigation = self->navigation_;
            // Remembering comes before leaveSearch and showBrowse, while the page and the search
            // fields still hold what was on screen.
            navigation.remember(true);
            navigation.leaveSearch();
            navigation.showBrowse(std::nullopt, BrowseCategory::all);
            co_await navigation.loadHome();
        };
        async::spawn(executor_, std::move(body));
        return;
    }
    // Submitting the shown term again on its results page adds no history entry. With "jazz" shown
    // and "blues" submitted, the query first goes back to "jazz", the page is remembered, and then
    // the query becomes "blues".
    if (!(searchTerm_ == term && isResultsPage())) {
        // The page recorded keeps the term it was showing, not the text just typed.
        setQuery(searchTerm_.value_or(""));
        navigation_.remember(true);
    }
    setQuery(*term);
    start();
}

void Search::start() {
    // Cancels the search, extra-page and credit tasks of the previous run, so at most one search
    // task is held at a time.
    stop();
    auto body = [self = QPointer<Search>(this)]() -> async::Task<void> {
        if (!self) co_return;
        co_await self->performSearch();
    };
    searchTask_ = async::spawn(executor_, std::move(body));
}

async::Task<void> Search::performSearch() {
    QPointer<Search> self(this);
    OpenPage& page = navigation_.page();
    explore_.setExploring(false);
    explore_.cancel();
    // This value marks the current search. Whenever the page's generation differs from it after a
    // wait, a newer navigation has begun and this answer must not be shown.
    const UUID generation = page.beginNavigation();
    const auto term = CatalogSearch::trimmedTerm(query_);
    // A blank query leads to the home page. searchByName relies on this when the name it is given
    // is blank.
    if (!term) {
        navigation_.leaveSearch();
        navigation_.showBrowse(std::nullopt, BrowseCategory::all);
        co_await navigation_.loadHome();
        co_return;
    }
    if (!access_.isAuthorized()) co_return;
    setSearchTerm(term);
    setSearchOffset(0);
    // With this false, loadMorePage returns at once, so no further page can be asked for until the
    // new term has its first answer.
    setSearchHasMore(false);
    setSearchAnswered(false);
    setMore(PageLoad::ready());
    navigation_.showSearchAnswer(catalog_.savedSearch(*term));

    std::exception_ptr failure;
    // Separates a finished wait from an interrupted one. Cancellation leaves this false with no
    // failure stored, so only a real error is reported to the page.
    bool slept = false;
    try {
        // Waits 300 ms before asking the catalog. If start() runs again after 100 ms, this wait is
        // cancelled and the earlier term never causes a catalog read.
        co_await clock_.sleep(debounce);
        slept = true;
    } catch (const async::CancellationError&) {
    } catch (...) {
        failure = std::current_exception();
    }
    // This object may have been destroyed during the wait. Check it before touching any member,
    // and repeat the check after each later wait.
    if (!self) co_return;
    if (!slept) {
        if (failure) page.failLoad(failure, generation);
        page.finishLoad(generation);
        co_return;
    }
    if (page.navigationGeneration() != generation) co_return;

    std::optional<CatalogResults> results;
    try {
        results = co_await searchCatalog(*term, 0);
    } catch (const async::CancellationError&) {
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) page.failLoad(failure, generation);
    // After a cancelled read both results and failure are empty, so only finishLoad below runs. An
    // answer for a page already left is dropped here.
    if (results && page.navigationGeneration() == generation) {
        // isResultsPage and canLoadMore both require these two to be empty, so they are cleared
        // together with showing the answer.
        page.setCurrentResource(std::nullopt);
        page.setCurrentPlaylistID(std::nullopt);
        page.setTracks(std::move(results->tracks));
        page.setResources(std::move(results->resources));
        // Only the tracks and resources were moved out above, so the flag in results can still be
        // read.
        setSearchHasMore(results->hasMore);
        setSearchAnswered(true);
    }
    page.finishLoad(generation);
}

void Search::loadMore() {
    // Repeated requests while a page is loading are ignored instead of restarting the read.
    if (isMoreBusy()) return;
    if (moreTask_) moreTask_.cancel();
    auto body = [self = QPointer<Search>(this)]() -> async::Task<void> {
        if (!self) co_return;
        co_await self->loadMorePage();
    };
    moreTask_ = async::spawn(executor_, std::move(body));
}

async::Task<void> Search::loadMorePage() {
    OpenPage& page = navigation_.page();
    // The task runs some time after loadMore was called, so every condition is checked again
    // against the page as it is now.
    if (!searchHasMore_ || isMoreBusy() || page.currentResource() || page.currentPlaylistID() ||
        page.browseCollection() || !searchTerm_ || searchTerm_->empty()) {
        co_return;
    }
    const UUID generation = page.navigationGeneration();
    // The next offset stays local until readMore has added its rows. After a failure searchOffset_
    // is unchanged, so another attempt asks for the same page.
    const std::int64_t offset = CatalogSearch::nextOffset(searchOffset_);
    const UUID token = UUID::random();
    // Names the latest read of a further page, so that finishMore can ignore an older one that
    // ends late.
    moreRead_ = token;
    setMore(PageLoad::loadingMore());
    QPointer<Search> self(this);
    // The operation carries its own copies of the term, offset and generation, so later edits to
    // the search can't change what it asks for.
    OpenPage::Operation read = [self, term = *searchTerm_, offset, generation]() {
        return readMore(self, term, offset, generation);
    };
    co_await page.runRead(std::move(read));
    if (self) finishMore(token, generation);
}

async::Task<void> Search::readMore(QPointer<Search> search, std::string term, std::int64_t offset, UUID generation) {
    if (!search) co_return;
    std::optional<CatalogResults> results;
    std::exception_ptr failure;
    try {
        results = co_await search->searchCatalog(term, offset);
    } catch (const async::CancellationError&) {
        // Cancellation is not a failure, so no error state is set.
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!search) co_return;
    OpenPage& page = search->navigation_.page();
    // Comes before the failure is handled, so a failed read from a page already left can't mark
    // the new page as failed.
    if (page.navigationGeneration() != generation) co_return;
    if (failure) {
        search->setMore(search->more_.failing(page.failureReason(failure)));
        co_return;
    }
    // The term can change without this object starting a navigation, as in clearForExplore and
    // reset, so the generation check alone is not enough.
    if (search->searchTerm_ != term) co_return;
    search->navigation_.appendSearchResults(*results);
    search->setSearchOffset(offset);
    search->setSearchHasMore(results->hasMore);
}

void Search::finishMore(const UUID& token, const UUID& generation) {
    if (moreRead_ != token) return;
    // On the same page the state is derived from the present one, which may hold a failure set by
    // readMore. On another page that state has no meaning, so it starts over as ready.
    if (navigation_.page().navigationGeneration() == generation) {
        setMore(more_.finished());
    } else {
        setMore(PageLoad::ready());
    }
}

void Search::stop() {
    if (searchTask_) searchTask_.cancel();
    searchTask_ = {};
    if (moreTask_) moreTask_.cancel();
    moreTask_ = {};
    // A cancelled readMore returns without touching this state, so it is reset here.
    setMore(PageLoad::ready());
    if (creditRead_) creditRead_.cancel();
    creditRead_ = {};
    // Without an id, a resolveCredit call still waiting sees that it was replaced and returns an
    // empty list without changing any field.
    creditReadID_.reset();
    setIsResolvingCredit(false);
}

void Search::leaveSearch() {
    stop();
    explore_.setExploring(false);
    explore_.cancel();
    setQuery("");
    setSearchTerm(std::nullopt);
    setSearchOffset(0);
    setSearchHasMore(false);
    setSearchAnswered(false);
}

void Search::reset() {
    // Unlike leaveSearch, this leaves the Explore state alone.
    stop();
    setSearchOffset(0);
    setSearchHasMore(false);
    setSearchAnswered(false);
    setQuery("");
    setSearchTerm(std::nullopt);
}

bool Search::canLoadMore() const {
    const OpenPage& page = navigation_.page();
    return searchHasMore_ && searchTerm_ && !page.currentResource() && !page.currentPlaylistID() &&
           !page.browseCollection();
}

PageSearch Search::saveState() const {
    // The state of an extra-page load is not kept, so a restored page carries no running or failed
    // load.
    return PageSearch{.query = query_,
                      .term = searchTerm_,
                      .offset = searchOffset_,
                      .hasMore = searchHasMore_,
                      .answered = searchAnswered_,
                      .isExploring = explore_.isExploring()};
}

void Search::restoreState(const PageSearch& state) {
    // Restoring only sets values and starts no search; the page's rows have to come from
    // elsewhere.
    setQuery(state.query);
    setSearchTerm(state.term);
    setSearchOffset(state.offset);
    setSearchHasMore(state.hasMore);
    setSearchAnswered(state.answered);
    explore_.setExploring(state.isExploring);
}

void Search::retry() {
    if (!searchTerm_) return;
    // performSearch reads the query, not the term. If "jazz" was searched and the field now says
    // "ja", this makes the retry search "jazz" again.
    setQuery(*searchTerm_);
    start();
}

async::Task<void> Search::awaitSearchTask() {
    if (!searchTask_) co_return;
    // The handle is passed by value, so the wait stays on this task even if stop() empties
    // searchTask_ meanwhile.
    co_await awaitEnd(searchTask_);
}

async::Task<void> Search::openResource(std::optional<MusicResource> resource, std::string name,
                                       BrowseCategory category) {
    // Every category except artists expects an album. A resource of another kind, or one with an
    // empty id, isn't opened; its name is searched instead.
    const ResourceKind expected = category == BrowseCategory::artists ? ResourceKind::artist : ResourceKind::album;
    if (resource && !resource->id.rawValue.empty() && resource->id.kind == expected) {
        co_await navigation_.open(*resource);
        co_return;
    }
    co_await searchByName(std::move(name), category);
}

async::Task<void> Search::searchByName(std::string name, BrowseCategory category) {
    // Remembered before the query and category change, so the entry describes the page being left.
    navigation_.remember(true);
    explore_.setExploring(false);
    explore_.cancel();
    setQuery(name);
    navigation_.page().setSelectedCategory(category);
    if (CatalogSearch::trimmedTerm(name)) {
        // Run as the stored task, not awaited directly, so that stop() or a newer search can
        // cancel it. Cancelling this caller cancels the search too.
        start();
        co_await awaitSearchTask();
    } else {
        co_await performSearch();
    }
}

async::Task<std::vector<MusicResource>> Search::resolveCredit(Track track, BrowseCategory category) {
    QPointer<Search> self(this);
    // Both generations are taken before the wait. If the user moves to another page or the
    // authorization changes meanwhile, the result is dropped, so nothing opens unexpectedly.
    const UUID generation = navigation_.page().navigationGeneration();
    const UUID authorization = access_.authorizationGeneration();
    if (creditRead_) creditRead_.cancel();
    auto body = [attribution = &attribution_, track]() -> async::Task<std::optional<SongAttribution>> {
        co_return co_await attribution->attribution(track);
    };
    const UUID readID = UUID::random();
    async::TaskHandle<std::optional<SongAttribution>> read = async::spawn(executor_, std::move(body));
    creditRead_ = read;
    // Stored before the wait begins, so a second call or stop() can cancel this read and make its
    // id out of date.
    creditReadID_ = readID;
    setIsResolvingCredit(true);

    std::optional<SongAttribution> attribution;
    bool cancelled = false;
    auto wait = [read, &attribution]() -> async::Task<void> { attribution = co_await read.value(); };
    auto cancelRead = [read] { read.cancel(); };
    try {
        co_await async::withCancellationHandler(wait, cancelRead);
    } catch (const async::CancellationError&) {
        cancelled = true;
    } catch (...) {
        // A failed read counts as no credits: the name on the song is searched instead.
    }
    // If the id differs, the fields belong to a newer read or were already cleared by stop().
    // Changing them here would end the newer read's busy state too early.
    if (!self || creditReadID_ != readID) co_return std::vector<MusicResource>{};
    creditRead_ = {};
    creditReadID_.reset();
    // Cleared before the cancelled check, so a cancelled read doesn't leave the busy state on.
    setIsResolvingCredit(false);
    if (cancelled) co_return std::vector<MusicResource>{};
    if (navigation_.page().navigationGeneration() != generation || access_.authorizationGeneration() != authorization ||
        async::isCancelled()) {
        co_return std::vector<MusicResource>{};
    }

    if (category == BrowseCategory::albums) {
        const std::optional<MusicResource> album = attribution ? attribution->album : std::nullopt;
        if (!track.album.empty()) {
            co_await openResource(album, track.album, BrowseCategory::albums);
        } else {
            // The song names no album, so its title stands in. For a song "Intro" with no album
            // found, this searches "Intro" under songs; with an album found, it opens that album.
            co_await openResource(album, track.title, album ? BrowseCategory::albums : BrowseCategory::songs);
        }
        co_return std::vector<MusicResource>{};
    }
    // Several artists are returned for the caller to choose from and nothing is opened. An empty
    // list means there is nothing to choose: something was opened or searched, or the request was
    // dropped.
    if (category == BrowseCategory::artists && attribution && attribution->artists.size() > 1) {
        co_return attribution->artists;
    }
    std::optional<MusicResource> artist;
    // Exactly one credited artist can be opened directly. With none, openResource searches for the
    // artist name on the song.
    if (attribution && attribution->artists.size() == 1) artist = attribution->artists.front();
    co_await openResource(artist, track.artist, category);
    co_return std::vector<MusicResource>{};
}

void Search::requestSuggestions(SearchAutocomplete& autocomplete, bool focused) {
    if (focused && access_.isAuthorized() && !access_.isSampleMode()) {
        autocomplete.request(query_, catalog_);
    } else {
        // Losing focus, lacking authorization or being in sample mode also cancels a request made
        // earlier.
        autocomplete.cancel();
    }
}

}  // namespace lorvane
