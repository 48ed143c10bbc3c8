// The artist picker's debounced search.
#include "Lorvane/screens/DiscoveryArtistSearch.h"

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneAsync/Spawn.h"

namespace lorvane {

namespace {

// Each call to setQuery resets the public state, then spawns run with a trimmed copy of the text
// and a new run number. The coroutine sleeps, asks the search and writes back through a QPointer,
// so the object may be destroyed while it waits. Listeners get changed when loading starts and
// again when the current run ends, and read the outcome through the accessors.
std::string trimmed(const std::string& text) {
    const char* space = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    // For "  ab " first is 2 and the last kept index is 3, so 3 - 2 + 1 = 2 characters remain.
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

DiscoveryArtistSearch::DiscoveryArtistSearch(Search search, async::Executor& executor, async::ContinuousClock& clock,
                                             QObject* parent)
    : QObject(parent), search_(std::move(search)), executor_(executor), clock_(clock) {}

DiscoveryArtistSearch::~DiscoveryArtistSearch() {
    if (task_) task_.cancel();
}

void DiscoveryArtistSearch::setQuery(std::string query) {
    query_ = std::move(query);
    if (task_) task_.cancel();
    // Raised for blank text too, so a run whose cancel comes too late still fails isCurrent and
    // cannot fill the emptied list.
    ++runs_;
    // The list empties on every keystroke; a failure belongs to the text it was for.
    artists_.clear();
    failed_ = false;
    const std::string term = trimmed(query_);
    if (term.empty()) {
        task_ = {};
        isLoading_ = false;
        emit changed();
        return;
    }
    isLoading_ = true;
    emit changed();
    task_ = async::spawn(executor_, run(QPointer<DiscoveryArtistSearch>(this), term, runs_));
}

async::Task<void> DiscoveryArtistSearch::run(QPointer<DiscoveryArtistSearch> self, std::string term,
                                             std::uint64_t number) {
    // Taken before the first suspension, because self may be null after it.
    async::ContinuousClock& clock = self->clock_;
    Search search = self->search_;
    try {
        co_await clock.sleep(pause);
        std::vector<MusicResource> found = co_await search(term);
        // An answer that arrives after a cancel is dropped here instead of being stored.
        async::checkCancellation();
        if (self && self->isCurrent(number)) self->artists_ = std::move(found);
    } catch (const async::CancellationError&) {
    } catch (...) {
        if (self && self->isCurrent(number) && !async::isCancelled()) self->failed_ = true;
    }
    // A cancelled run leaves the flag to the run that replaced it, even for the same trimmed text.
    if (!self || !self->isCurrent(number) || async::isCancelled()) co_return;
    self->isLoading_ = false;
    emit self->changed();
}

}  // namespace lorvane
