// The curator album state.
#include "Lorvane/explore/CuratorAlbumState.h"

#include <set>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/model/LibraryReconciler.h"

namespace lorvane {

// Gathers a curator's albums page by page and signals each change to the screen. load and loadMore
// both go through perform, which spawns one read at a time, waits for it and hands its page to
// apply; settle then ends the loading state. generation_ marks the current read: cancel and each
// new perform replace it, so a read that ends late finds another value and changes nothing. The
// catalog passed in must outlive the read.
CuratorAlbumState::CuratorAlbumState(async::Executor& executor) : executor_(executor) {}

CuratorAlbumState::~CuratorAlbumState() {
    // A perform still waiting holds its own handle; it finds its QPointer null when it resumes and
    // returns.
    if (operation_) operation_.cancel();
}

std::string CuratorAlbumState::contextKey(const CatalogExploreItem& curator, const ExploreCatalog& catalog) {
    return std::string(rawValue(curator.kind)) + ":" + curator.id + ":" + catalog.localeIdentifier() + ":" +
           catalog.generation().uuidString();
}

async::Task<void> CuratorAlbumState::load(CatalogExploreItem curator, ExploreCatalog& catalog) {
    const std::string key = contextKey(curator, catalog);
    if (!context_ || *context_ != key) reset(key);
    // Set by apply when it accepts a page, so a first read that failed leaves it false and load
    // tries again.
    if (loaded_) co_return;
    co_await perform(QPointer<CuratorAlbumState>(this), std::move(curator), &catalog);
}

async::Task<void> CuratorAlbumState::loadMore(CatalogExploreItem curator, ExploreCatalog& catalog) {
    const std::string key = contextKey(curator, catalog);
    // Unlike load, this does not start over: a request for another context is ignored.
    if (!context_ || *context_ != key) co_return;
    // After a failed first read hasMore_ is still false, so failed_ has to open the way for a
    // retry.
    if (!hasMore_ && !failed_) co_return;
    co_await perform(QPointer<CuratorAlbumState>(this), std::move(curator), &catalog);
}

void CuratorAlbumState::cancel() {
    // Renewed because the cancelled read still resumes in perform, where its old generation must
    // no longer match. settle then returns early for it, which is why isLoading_ is cleared here.
    generation_ = UUID::random();
    if (operation_) operation_.cancel();
    operation_ = {};
    setFlag(isLoading_, false, &CuratorAlbumState::isLoadingChanged);
}

void CuratorAlbumState::reset(const std::string& key) {
    // Comes first, since perform refuses to start while isLoading_ is true.
    cancel();
    context_ = key;
    cursor_.reset();
    loaded_ = false;
    setAlbums({});
    setEvidence({});
    setFlag(hasMore_, false, &CuratorAlbumState::hasMoreChanged);
    setFlag(reachedLimit_, false, &CuratorAlbumState::reachedLimitChanged);
    setFlag(partialFailure_, false, &CuratorAlbumState::partialFailureChanged);
    setFlag(failed_, false, &CuratorAlbumState::failedChanged);
}

async::Task<void> CuratorAlbumState::perform(QPointer<CuratorAlbumState> state, CatalogExploreItem curator,
                                             ExploreCatalog* catalog) {
    if (!state || state->isLoading_ || state->reachedLimit_) co_return;
    state->setFlag(state->isLoading_, true, &CuratorAlbumState::isLoadingChanged);
    state->setFlag(state->failed_, false, &CuratorAlbumState::failedChanged);
    state->generation_ = UUID::random();
    const UUID mine = state->generation_;
    // Copies the cursor, so a reset during the read does not change what is being asked.
    auto read = [catalog, curator, cursor = state->cursor_]() { return catalog->curatorAlbumPage(curator, cursor); };
    async::TaskHandle<CuratorAlbumDiscoveryPage> operation = async::spawn(state->executor_, std::move(read));
    state->operation_ = operation;

    std::optional<CuratorAlbumDiscoveryPage> page;
    std::exception_ptr failure;
    auto wait = [operation]() -> async::Task<CuratorAlbumDiscoveryPage> { co_return co_await operation.value(); };
    auto stop = [operation] { operation.cancel(); };
    try {
        // Passes a cancellation of the waiting task on to the spawned read, which runs as a task
        // of its own.
        page = co_await async::withCancellationHandler(wait, stop);
    } catch (...) {
        failure = std::current_exception();
    }
    // The object may have been destroyed during the wait, so this comes before any use of its
    // members.
    if (!state) co_return;
    if (page) {
        if (!async::isCancelled() && state->generation_ == mine && !operation.isCancelled()) state->apply(*page);
    } else if (failure) {
        const bool cancelled = async::isCancellationError(failure);
        // A cancelled read is no failure and leaves failed_ false.
        if (!cancelled && state->generation_ == mine) state->setFlag(state->failed_, true, &CuratorAlbumState::failedChanged);
    }
    state->settle(mine);
}

void CuratorAlbumState::apply(const CuratorAlbumDiscoveryPage& page) {
    // A step whose reads failed and that found nothing and cannot go on is a failed read, not the
    // end of the walk: the last cursor stays, so asking again retries it.
    if (page.partialFailure && page.albums.empty() && !page.cursor) {
        setFlag(partialFailure_, true, &CuratorAlbumState::partialFailureChanged);
        setFlag(failed_, true, &CuratorAlbumState::failedChanged);
        return;
    }
    std::vector<MusicResource> incoming;
    for (const auto& album : page.albums) {
        if (album.id.kind == ResourceKind::album && album.id.origin == ResourceOrigin::catalog) incoming.push_back(album);
    }
    std::vector<MusicResource> merged = LibraryReconciler::merge(incoming, albums_);
    // Cuts the list at 50 but not below what is already shown: 45 albums and 10 new ones make 55,
    // cut to 50. The outer min keeps resize from adding empty albums.
    merged.resize(std::min(merged.size(), std::max(albumLimit, albums_.size())));
    std::set<ResourceID> shown;
    for (const auto& album : merged) shown.insert(album.id);
    std::vector<CuratorAlbumEvidence> evidence = evidence_;
    for (const auto& entry : page.evidence) {
        // Evidence for an album that the filter or the cut removed is left out.
        if (shown.count(entry.albumID)) evidence.push_back(entry);
    }
    setAlbums(std::move(merged));
    setEvidence(std::move(evidence));
    cursor_ = page.cursor;
    loaded_ = true;
    setFlag(reachedLimit_, page.stopReason.has_value() || albums_.size() >= albumLimit,
            &CuratorAlbumState::reachedLimitChanged);
    // Must follow the two assignments it reads: at the limit there is no more, even with a cursor
    // in hand.
    setFlag(hasMore_, cursor_.has_value() && !reachedLimit_, &CuratorAlbumState::hasMoreChanged);
    // Set but not cleared here, so one partly failed step marks the context until reset.
    if (page.partialFailure) setFlag(partialFailure_, true, &CuratorAlbumState::partialFailureChanged);
}

void CuratorAlbumState::settle(const UUID& generation) {
    // A superseded read must not end the loading state of the read that replaced it.
    if (generation != generation_) return;
    setFlag(isLoading_, false, &CuratorAlbumState::isLoadingChanged);
    operation_ = {};
}

void CuratorAlbumState::setAlbums(std::vector<MusicResource> albums) {
    if (albums == albums_) return;
    albums_ = std::move(albums);
    emit albumsChanged();
}

void CuratorAlbumState::setEvidence(std::vector<CuratorAlbumEvidence> evidence) {
    evidence_ = std::move(evidence);
    emit evidenceChanged();
}

void CuratorAlbumState::setFlag(bool& field, bool value, void (CuratorAlbumState::*signal)()) {
    if (field == value) return;
    field = value;
    emit(this->*signal)();
}

}  // namespace lorvane
