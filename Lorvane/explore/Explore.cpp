// The Explore page model.
#include "Lorvane/explore/Explore.h"

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/foundation/AssignChanged.h"
#include "LorvaneCore/model/LibraryReconciler.h"

namespace lorvane {

namespace {

// Drives the Explore page: it keeps the chosen section, item and query, reads pages for them and
// passes the tracks on to the navigation's page. Each read goes through readSection, which shows a
// saved answer first, spawns the catalog read and then applies or fails it. generation_ ties a
// read to the state it was started for; a new read or cancel renews it, so late results and slow
// marks are dropped. The catalog and navigation are held by reference and must outlive the model.
bool isReading(const PageLoad& load) {
    switch (load.kind()) {
    case PageLoad::Case::loading:
    case PageLoad::Case::slow:
    case PageLoad::Case::refreshing:
    case PageLoad::Case::loadingMore: return true;
    default: return false;
    }
}

// The page's lists after a first read lose repeated ids too.
template <class T>
std::vector<T> merged(const std::vector<T>& incoming, const std::vector<T>& shown, bool more) {
    // For a first read the incoming rows are merged into an empty list, so they replace the saved
    // rows instead of adding to them.
    return LibraryReconciler::merge(incoming, more ? shown : std::vector<T>{});
}

}  // namespace

Explore::Explore(ExploreCatalog& catalog, Navigation& navigation, async::Executor& executor,
                 async::ContinuousClock& clock)
    : albumDiscovery_(std::make_unique<CuratorAlbumState>(executor)),
      slowWatch_(executor, clock),
      catalog_(catalog),
      navigation_(navigation),
      executor_(executor) {}

Explore::~Explore() {
    // A readSection still waiting on this task sees its QPointer null when it resumes and leaves
    // the members alone.
    if (task_) task_.cancel();
    slowWatch_.cancel();
}

async::Task<void> Explore::open() {
    navigation_.remember(true);
    setIsExploring(true);
    emit opening();
    navigation_.showBrowse(std::nullopt, BrowseCategory::all);
    // Comes after showBrowse, so the navigation generation that loadSection notes is the one of
    // the page just shown.
    co_await loadSection(false);
}

async::Task<void> Explore::loadSection(bool more) {
    const QPointer<Explore> self(this);
    const UUID noted = navigation_.page().navigationGeneration();
    co_await readSection(self, more);
    // The read may have taken a while: the tracks go to the page only if the model still exists,
    // is still exploring and the user has not navigated elsewhere meanwhile.
    if (self && isExploring_ && navigation_.page().navigationGeneration() == noted) navigation_.page().setTracks(tracks_);
}

async::Task<void> Explore::readSection(QPointer<Explore> model, bool more) {
    if (!model) co_return;
    // Refused during another read, as two reads from the same offset would fetch the same page
    // twice. A first read is not refused; it cancels the running one below.
    if (more && (!model->hasMore_ || isReading(model->load_))) co_return;
    if (model->task_) model->task_.cancel();
    model->renewGeneration();
    const UUID mine = model->generation_;
    if (more) {
        model->setLoad(PageLoad::loadingMore());
    } else {
        model->setOffset(0);
        model->setNextReference(std::nullopt);
        // Stays false until the page arrives. A fresh saved answer sets the load to ready, which
        // isReading does not count as reading, so this is what holds back a request for more.
        model->setHasMore(false);
        const auto saved = model->catalog_.savedExplore(model->section_, model->selected_, model->query_);
        model->setItems(saved ? saved->value.items : std::vector<CatalogExploreItem>{});
        model->setResources(saved ? saved->value.resources : std::vector<MusicResource>{});
        model->setTracks(saved ? saved->value.tracks : std::vector<Track>{});
        // No saved answer gives loading, a fresh one ready, a stale one refreshing. The catalog is
        // read in all three cases.
        model->setLoad(!saved ? PageLoad::loading() : saved->isFresh ? PageLoad::ready() : PageLoad::refreshing());
        if (model->isExploring_ && saved) model->navigation_.page().setTracks(model->tracks_);
    }
    model->slowWatch_.cancel();
    if (model->load_.kind() == PageLoad::Case::loading) {
        // Watched only when there is nothing saved to show. The lambda carries the generation, so
        // a late call for an older read has no effect.
        model->slowWatch_.start([model, mine] { markSlow(model, mine); });
    }
    ExploreCatalog* catalog = &model->catalog_;
    // Copies of the state as it is now, so changing the section or query during the read does not
    // alter the request.
    auto read = [catalog, section = model->section_, selected = model->selected_, query = model->query_,
                 offset = model->offset_, next = model->nextReference_] {
        return catalog->explore(section, selected, query, offset, next);
    };
    async::TaskHandle<CatalogExplorePage> task = async::spawn(model->executor_, std::move(read));
    // The member lets cancel and the destructor stop the read; the local handle stays valid for
    // the wait below when the member is cleared.
    model->task_ = task;

    std::optional<CatalogExplorePage> page;
    std::exception_ptr failure;
    try {
        page = co_await task.value();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!model) co_return;
    if (page) {
        // A page that arrived despite a cancellation, or for an older generation, is dropped.
        if (!async::isCancelled() && model->generation_ == mine && !task.isCancelled()) model->applyPage(*page, more);
    } else {
        const bool cancelled = async::isCancellationError(failure);
        if (!cancelled && model->generation_ == mine) {
            model->setLoad(model->load_.failing(model->navigation_.page().failureReason(failure)));
        }
    }
    model->settle(mine);
}

void Explore::applyPage(const CatalogExplorePage& page, bool more) {
    setItems(merged(page.items, items_, more));
    setResources(merged(page.resources, resources_, more));
    setTracks(merged(page.tracks, tracks_, more));
    setHasMore(page.hasMore);
    setNextReference(page.nextReference);
    // offset_ still holds this page's own start, 0 for a first read, so adding the advance gives
    // the start of the next page.
    setOffset(offset_ + advance(page));
}

void Explore::setOffset(std::int64_t offset) { assignChanged(*this, offset_, offset, &Explore::offsetChanged); }

void Explore::setNextReference(std::optional<std::string> reference) {
    assignChanged(*this, nextReference_, std::move(reference), &Explore::nextReferenceChanged);
}

// Charts and a selected genre move on by 20 and other lists by 25, even when a page holds fewer
// rows: a chart goes 0, 20, 40. The genres section moves by the items received, so 7 genres give
// offset 7.
std::int64_t Explore::advance(const CatalogExplorePage& page) const {
    constexpr std::int64_t chartPage = 20;
    constexpr std::int64_t listPage = 25;
    if (selected_) return selected_->kind == CatalogExploreItem::Kind::genre ? chartPage : listPage;
    switch (section_) {
    case CatalogExploreSection::charts: return chartPage;
    case CatalogExploreSection::genres: return std::int64_t(page.items.size());
    default: return listPage;
    }
}

void Explore::settle(const UUID& generation) {
    // After cancel or a newer read, load_, task_ and the slow watch belong to someone else and
    // must be left alone.
    if (generation != generation_) return;
    setLoad(load_.finished());
    task_ = {};
    slowWatch_.cancel();
}

void Explore::markSlow(const QPointer<Explore>& model, const UUID& generation) {
    // Acts only while the load is still loading; a read that has finished or failed is not turned
    // back to slow.
    if (!model || model->generation_ != generation || model->load_.kind() != PageLoad::Case::loading) return;
    model->setLoad(PageLoad::slow());
}

// Clears the item and query even when the section stays the same. It starts no read; that takes a
// call to loadSection.
void Explore::selectSection(CatalogExploreSection section) {
    if (section != section_) {
        section_ = section;
        emit sectionChanged();
    }
    setSelected(std::nullopt);
    setQuery("");
}

void Explore::setExploring(bool exploring) {
    setIsExploring(exploring);
    // Leaving stops the running read, while entering does not start one.
    if (!exploring) cancel();
}

void Explore::renewGeneration() {
    generation_ = UUID::random();
    emit generationChanged();
}

void Explore::cancel() {
    if (task_) task_.cancel();
    task_ = {};
    // Renewed so that the cancelled read, which still resumes later, neither applies a page nor
    // settles over the ready state set below.
    renewGeneration();
    slowWatch_.cancel();
    setLoad(PageLoad::ready());
}

void Explore::setSelected(std::optional<CatalogExploreItem> item) {
    selected_ = std::move(item);
    emit selectedChanged();
}

void Explore::setQuery(std::string query) {
    if (query == query_) return;
    query_ = std::move(query);
    emit queryChanged();
}

// With nothing selected the middle part is empty, leaving two colons in a row before the query.
std::string Explore::stateKey() const {
    return std::string(rawValue(section_)) + ":" + (selected_ ? selected_->id : std::string()) + ":" + query_;
}

// Holds the catalog's generation, so the key of an unchanged item changes when the catalog's
// generation does.
std::string Explore::reloadKey(const CatalogExploreItem& item) const {
    return std::string(rawValue(item.kind)) + ":" + item.id + ":" + catalog_.generation().uuidString();
}

void Explore::setIsExploring(bool value) {
    if (value == isExploring_) return;
    isExploring_ = value;
    emit isExploringChanged();
}

// Signals on every call, even for equal items, unlike setResources and setTracks.
void Explore::setItems(std::vector<CatalogExploreItem> items) {
    items_ = std::move(items);
    emit itemsChanged();
}

void Explore::setResources(std::vector<MusicResource> resources) {
    if (resources == resources_) return;
    resources_ = std::move(resources);
    emit resourcesChanged();
}

void Explore::setTracks(std::vector<Track> tracks) {
    if (tracks == tracks_) return;
    tracks_ = std::move(tracks);
    emit tracksChanged();
}

void Explore::setHasMore(bool value) {
    if (value == hasMore_) return;
    hasMore_ = value;
    emit hasMoreChanged();
}

void Explore::setLoad(const PageLoad& load) {
    if (load == load_) return;
    load_ = load;
    emit loadChanged();
}

}  // namespace lorvane
