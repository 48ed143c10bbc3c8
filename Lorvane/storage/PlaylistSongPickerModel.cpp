// The song picker's searches: the library filtered in place, catalog pages loaded on a task that
// holds the model weakly and lands only while its generation is current.
#include "Lorvane/storage/PlaylistSongPickerModel.h"

#include <algorithm>
#include <unordered_set>

#include <QPointer>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/access/ClassifiedError.h"
#include "LorvaneCore/foundation/Text.h"
#include "LorvaneCore/model/LibraryReconciler.h"

namespace lorvane {

namespace {

// Runs the picker's searches and keeps its selection. A search first cancels the previous one,
// then either filters the given library songs and reveals them page by page, or spawns a task that
// loads a catalog page. Loading more continues from the shared offset in whichever source is
// current. A catalog task writes to the model only while the generation it was started with is
// still the model's, and the selection outlives every search.
bool matches(const Track& track, const std::string& text) {
    return text.empty() || text::localizedStandardContains(track.title, text) ||
           text::localizedStandardContains(track.artist, text) || text::localizedStandardContains(track.album, text);
}

// Prefers the classified description; an error the classifier does not recognise falls back to its
// own what() text.
std::string describe(const std::exception& error) {
    const ClassifiedError classified(error);
    return classified.error() ? classified.description() : std::string(error.what());
}

}  // namespace

PlaylistSongPickerModel::PlaylistSongPickerModel(SongSearchCatalog& catalog, async::Executor& executor,
                                                 async::ContinuousClock& clock, QObject* parent)
    : QObject(parent), catalog_(catalog), executor_(executor), clock_(clock) {}

// Cancels the task alone instead of calling cancel(), so that destruction emits no change and
// leaves the catalog's searches as they are.
PlaylistSongPickerModel::~PlaylistSongPickerModel() { requestTask_.cancel(); }

void PlaylistSongPickerModel::cancel() {
    // The new generation makes a task that still runs on return without writing. Such a task also
    // skips resetting isLoading_, which is why that is done here.
    generation_ = UUID::random();
    requestTask_.cancel();
    requestTask_ = {};
    catalog_.cancelSongSearches();
    assign(isLoading_, false);
    assign(errorMessage_, std::optional<std::string>());
}

void PlaylistSongPickerModel::search(const std::string& query, Source source, const std::vector<Track>& librarySongs) {
    cancel();
    assign(query_, query);
    assign(source_, source);
    assign(results_, std::vector<Track>());
    filteredLibrary_.clear();
    nextOffset_ = 0;
    assign(hasMore_, false);
    const std::string text = text::trimmingWhitespaceAndNewlines(query);
    // Counts code points after trimming: 200 pass, 201 leave the query set with empty results and
    // no load, for either source.
    if (text::codePoints(text).size() > maximumQueryLength) return;
    if (source == Source::library) {
        // A song listed twice in the library is kept once, at its first matching place. Empty text
        // matches every song.
        std::unordered_set<ResourceID> seen;
        for (const Track& track : librarySongs) {
            if (matches(track, text) && seen.insert(track.id).second) filteredLibrary_.push_back(track);
        }
        revealLibraryPage();
    } else if (!text.empty()) {
        startCatalogLoad(text, 0, true);
    }
}

void PlaylistSongPickerModel::revealLibraryPage() {
    // With 120 matches the calls end at 50, 100 and 120, and hasMore_ turns false at the last;
    // with none, end is 0 and the results stay empty.
    const std::size_t end = std::min(nextOffset_ + libraryPageSize, filteredLibrary_.size());
    std::vector<Track> results = results_;
    results.insert(results.end(), filteredLibrary_.begin() + static_cast<std::ptrdiff_t>(nextOffset_),
                   filteredLibrary_.begin() + static_cast<std::ptrdiff_t>(end));
    assign(results_, std::move(results));
    nextOffset_ = end;
    assign(hasMore_, end < filteredLibrary_.size());
}

void PlaylistSongPickerModel::loadMore() {
    // After a failed further page hasMore_ and nextOffset_ are unchanged, so the next call asks
    // for the same offset again. After a failed first page hasMore_ is false, and only a new
    // search tries again.
    if (!hasMore_ || isLoading_) return;
    if (source_ == Source::library) {
        revealLibraryPage();
    } else {
        startCatalogLoad(text::trimmingWhitespaceAndNewlines(query_), nextOffset_, false);
    }
}

void PlaylistSongPickerModel::startCatalogLoad(std::string text, std::size_t offset, bool debounced) {
    assign(isLoading_, true);
    assign(errorMessage_, std::optional<std::string>());
    const UUID generation = generation_;
    QPointer<PlaylistSongPickerModel> weak(this);
    // The task takes the catalog and clock as plain pointers, not through the model, which may go
    // while it waits; both must outlive the task.
    SongSearchCatalog* catalog = &catalog_;
    async::ContinuousClock* clock = &clock_;
    const auto debounce = debounce_;
    requestTask_ = async::spawn(executor_, [weak, catalog, clock, debounce, text, offset, debounced,
                                            generation]() -> async::Task<void> {
        if (!weak) co_return;
        std::optional<std::string> failure;
        try {
            // Only a search's first page waits here, so a query replaced within the delay is
            // cancelled before it reaches the catalog.
            if (debounced) co_await clock->sleep(debounce);
            async::checkCancellation();
            const CatalogResults page = co_await catalog->searchSongs(text, static_cast<int>(offset));
            async::checkCancellation();
            // The model may have gone or begun another search during the await, so both are
            // checked before anything is written.
            if (!weak || weak->generation_ != generation) co_return;
            std::vector<Track> tracks(page.tracks.begin(),
                                      page.tracks.begin() + static_cast<std::ptrdiff_t>(
                                                                std::min(page.tracks.size(), catalogPageSize)));
            weak->assign(weak->results_, LibraryReconciler::merge(tracks, weak->results_));
            // Advances by the full page size even when fewer songs came: offsets run 0, 25, 50.
            // Songs beyond the 25 taken are thus left for the next request.
            weak->nextOffset_ = offset + catalogPageSize;
            // An empty page ends the paging even if the catalog reports more, otherwise loading
            // could go on without adding a song.
            weak->assign(weak->hasMore_, page.hasMore && !page.tracks.empty());
        } catch (const async::CancellationError&) {
        } catch (const std::exception& error) {
            failure = describe(error);
        }
        // Reached after success, failure and cancellation alike; a task that is no longer current
        // must not clear the loading state of its successor.
        if (!weak || weak->generation_ != generation) co_return;
        if (failure) weak->assign(weak->errorMessage_, failure);
        weak->assign(weak->isLoading_, false);
        weak->requestTask_ = {};
    });
}

void PlaylistSongPickerModel::toggle(const Track& track) {
    if (selectedIDs_.contains(track.id)) {
        std::set<ResourceID> ids = selectedIDs_;
        ids.erase(track.id);
        std::vector<Track> tracks = selectedTracks_;
        std::erase_if(tracks, [&](const Track& selected) { return selected.id == track.id; });
        assign(selectedIDs_, std::move(ids));
        assign(selectedTracks_, std::move(tracks));
        return;
    }
    // Checked after the removal branch, so a song can still be deselected when 500 are selected; a
    // further one is ignored without a message.
    if (selectedIDs_.size() >= maximumSelection) return;
    std::set<ResourceID> ids = selectedIDs_;
    ids.insert(track.id);
    std::vector<Track> tracks = selectedTracks_;
    tracks.push_back(track);
    assign(selectedIDs_, std::move(ids));
    assign(selectedTracks_, std::move(tracks));
}

}  // namespace lorvane
