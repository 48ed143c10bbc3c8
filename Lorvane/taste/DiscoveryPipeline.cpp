// One discovery run: the context, the cache of that context, favourites page by page, the
// planned root bundles and their related artists, a second context check, and publication.
// After every suspension the run checks that its generation is still the controller's; a run
// that is not ends quietly, touching nothing.
#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneCore/taste/DiscoveryQueryPlan.h"
#include "Lorvane/taste/DiscoveryCatalogError.h"
#include "Lorvane/taste/DiscoveryController.h"

namespace lorvane {

namespace {

// Keeps the first copy of an artist and the order of arrival: IDs a, b, a, c come back as a, b, c.
// The set holds the IDs met so far, and a failed insert marks a repeat.
std::vector<MusicResource> withoutRepeats(const std::vector<MusicResource>& artists) {
    std::vector<MusicResource> result;
    std::unordered_set<ResourceID> seen;
    for (const auto& artist : artists) {
        if (seen.insert(artist.id).second) result.push_back(artist);
    }
    return result;
}

// No date means due, so a first scan starts at once. The bound is inclusive: with an age of 86,400
// seconds, a fetch 86,399 seconds old is kept and one of exactly 86,400 is due.
bool isDue(std::optional<Date> fetchedAt, Date now, double age) {
    return !fetchedAt || now.timeIntervalSince(*fetchedAt) >= age;
}

}  // namespace

// The gate before a catalog request: it waits out foreground work, then the pacer. A spent budget
// throws before any waiting. The caller lowers its own count once this returns. A superseded run
// gets a CancellationError, which the callers' error handling turns into a quiet end.
async::Task<void> DiscoveryController::takeTurn(Self self, UUID generation, int budget) {
    if (budget < 1) throw DiscoveryCatalogError::budgetExhausted();
    const auto current = [&] { return self && self->isCurrent(generation); };
    while (self && self->foregroundBusy()) {
        async::checkCancellation();
        if (!current()) throw async::CancellationError();
        co_await self->clock_.sleep(busyPause);
    }
    // The loop above also ends when the controller was destroyed during a pause, so self has to be
    // tested again before gate_ is reached through it.
    if (!current()) throw async::CancellationError();
    co_await self->gate_.waitForTurn();
    async::checkCancellation();
    if (!current()) throw async::CancellationError();
}

// Ends a run on an error, but holds the failed phase back until the deadline, so that a quick
// failure doesn't cut the loading state short. The clock comes as a pointer because self may be
// gone after the wait.
async::Task<void> DiscoveryController::failurePath(Self self, UUID generation, async::Instant deadline,
                                                   async::ContinuousClock* clock, std::exception_ptr error) {
    const auto endQuietly = [&] {
        if (self) self->finishRun(generation);
    };
    if (async::isCancellationError(error) || !self || !self->isCurrent(generation)) {
        endQuietly();
        co_return;
    }
    bool slept = true;
    try {
        co_await clock->sleepUntil(deadline);
    } catch (const async::CancellationError&) {
        slept = false;
    }
    // The wait may have been cancelled, or another run may have taken over meanwhile; then neither
    // the failure nor the phase is recorded.
    if (slept && self && self->isCurrent(generation)) {
        self->noteFailure(error);
        self->setPhase(Phase::failed);
    }
    endQuietly();
}

async::Task<void> DiscoveryController::runPipeline(Self self, UUID generation, std::optional<Previous> previous,
                                                   async::Instant deadline) {
    if (!self) co_return;
    // Shared services outlive the controller; the run reaches them without it.
    DiscoveryCatalogGateway& gateway = self->gateway_;
    async::ContinuousClock* clock = &self->clock_;
    const auto current = [&] { return self && self->isCurrent(generation); };
    const auto endQuietly = [&] {
        if (self) self->finishRun(generation);
    };
    // C++ forbids co_await inside a catch handler, so the handlers below store the error here and
    // the awaiting happens after them. Stages that carry on after an error set it back to null, or
    // the next stage's test would see the old one.
    std::exception_ptr failure;

    // 1. Start: nothing shown until the context is known.
    self->publishEmpty();
    DiscoveryContext context;
    try {
        context = co_await gateway.context();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_await failurePath(self, generation, deadline, clock, failure);
        co_return;
    }

    // 2. The cache of this context.
    if (!current()) co_return endQuietly();
    // With an unchanged context the cache in memory stays, and with it the exposures, the selected
    // root and a publication still owed by an earlier run.
    if (!self->cache_ || self->cache_->context != context) {
        self->pendingPublication_ = false;
        self->cache_ = self->cacheStore_.load(context);
        self->setSelectedRoot(std::nullopt);
        self->presented_.clear();
    }
    self->contextVerified_ = true;

    // 3. Show what is known; the retry delay runs without the watchdog.
    if (previous && previous->context == context) {
        self->setRoots(previous->roots);
        self->setSuggestions(previous->suggestions);
        self->setResources(previous->resources);
        self->setArtists(previous->artists);
    } else {
        co_await drawListening(self);
        if (!current()) co_return endQuietly();
        self->recompute();
    }
    // A retry wait of failureDelay, 60 seconds, would last as long as watchdogDelay, so the
    // watchdog is dropped here and started afresh in step 5.
    if (self->timeout_) {
        self->timeout_.cancel();
        self->timeout_ = {};
    }

    // 4. Retry delay.
    const double wait = self->retryAfter_.timeIntervalSince(self->now_.now());
    // A retry time already past gives zero or less and the run goes straight on; one 40 seconds
    // ahead sleeps for 40.
    if (wait > 0) {
        bool slept = true;
        try {
            co_await clock->sleep(std::chrono::duration<double>(wait));
        } catch (const async::CancellationError&) {
            slept = false;
        }
        if (!slept) co_return endQuietly();
    }
    if (!current()) co_return endQuietly();

    // 5. Prepare.
    self->startTimeout(generation);
    if (!self->cache_) {
        co_await failurePath(self, generation, deadline, clock, std::make_exception_ptr(DiscoveryCatalogError::unavailable()));
        co_return;
    }
    // Fetching changes this copy alone. An exit before step 12 therefore leaves cache_ as it was,
    // and the progress made in the copy is lost.
    DiscoveryCache working = *self->cache_;
    // One allowance of 9 covers favourite pages, planned bundles and related artists together. The
    // two context calls don't count against it.
    int budget = requestBudget;

    // 6. Favourites, resumable across runs.
    bool favoritesFailed = false;
    if (self->imports_ && isDue(working.favoritesFetchedAt, self->now_.now(), refetchAge)) {
        try {
            for (;;) {
                co_await takeTurn(self, generation, budget);
                --budget;
                const auto requested = working.favoritesNext;
                DiscoveryFavoritePage page = co_await gateway.favoritePage(requested);
                if (!current()) co_return endQuietly();
                // A page that names its own address as the next would be fetched over and over.
                // The test for a present next comes first because a library of one page has both
                // values absent, which is a normal end.
                if (page.next && page.next == requested) throw DiscoveryCatalogError::invalidResponse();
                working.pendingFavorites.insert(working.pendingFavorites.end(), page.artists.begin(), page.artists.end());
                working.favoritePages += 1;
                // favoritePages is kept in the cache, so the limit spans runs. Page 21 drops the
                // partial scan, and the next scan starts from the first page; the favourites of
                // the last complete scan stay in place.
                if (working.favoritePages > favoritePageLimit) {
                    working.pendingFavorites.clear();
                    working.favoritesNext.reset();
                    working.favoritePages = 0;
                    throw DiscoveryCatalogError::budgetExhausted();
                }
                working.favoritesNext = page.next;
                if (!page.next) {
                    // The finished scan replaces the favourites in one go. Until then the old list
                    // and the old fetch date stand, so an interrupted scan is still due in the
                    // next run and resumes at favoritesNext.
                    working.favorites = withoutRepeats(working.pendingFavorites);
                    working.pendingFavorites.clear();
                    working.favoritePages = 0;
                    working.favoritesFetchedAt = self->now_.now();
                }
                // Leaves three requests for the bundles: starting from 9, the sixth page brings
                // the budget to 3 and the scan pauses there.
                if (!working.favoritesNext || budget <= 3) break;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            if (async::isCancellationError(failure) || !self) co_return endQuietly();
            self->noteFailure(failure);
            // Planned bundles are still fetched after this, but related artists are skipped and
            // the run ends in the failed phase.
            favoritesFailed = true;
            failure = nullptr;
        }
    }

    // 7. Plan.
    const auto roots = self->buildRoots(working);
    const auto plan = DiscoveryQueryPlan::build(roots, working.rootFetchedAt, {}, self->now_.now(), budget, refetchAge);
    std::unordered_set<std::string> requested;

    // 8. Planned requests; a failure is noted and ends the fetching, keeping what arrived.
    bool runFailed = false;
    for (const auto& request : plan.requests) {
        // Noted before the fetch, so that step 9 doesn't ask for the same artist again as
        // somebody's related one.
        requested.insert(request.artistID);
        std::optional<DiscoveryArtistBundle> bundle;
        try {
            co_await takeTurn(self, generation, budget);
            --budget;
            bundle = co_await gateway.artistBundle(request.artistID);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            if (async::isCancellationError(failure) || !self) co_return endQuietly();
            self->noteFailure(failure);
            runFailed = true;
            failure = nullptr;
            break;
        }
        working.bundles.insert_or_assign(request.artistID, std::move(*bundle));
        if (!current()) co_return endQuietly();
        // Stamped on success alone, after the check that self may still be used. An artist whose
        // request failed keeps its earlier date.
        working.rootFetchedAt[request.artistID] = self->now_.now();
        // A request that succeeded puts the pacer's throttle back to its initial state.
        self->gate_.throttle() = ImportThrottle{};
    }

    // 9. Related artists of the enabled roots, unless an earlier stage failed.
    if (favoritesFailed) {
        runFailed = true;
    } else if (!runFailed) {
        std::vector<DiscoveryRoot> enabled;
        std::copy_if(roots.begin(), roots.end(), std::back_inserter(enabled), [](const auto& root) { return root.enabled; });
        sortRootsByArtistID(enabled);
        for (const auto& root : enabled) {
            std::vector<MusicResource> related;
            // Copied out of the map, because bundles are inserted into it while the loop below
            // runs. A root without a bundle adds nothing.
            if (const auto it = working.bundles.find(root.artist.id); it != working.bundles.end()) related = it->second.related;
            if (related.size() > 2) related.resize(2);
            for (const auto& artist : related) {
                const std::string& id = artist.id.rawValue;
                // Testing the budget here skips the remaining artists once it is spent; takeTurn
                // would otherwise throw and fail the run.
                if (budget < 1 || id == root.artist.id || requested.contains(id)) continue;
                requested.insert(id);
                // Judged by the bundle's own fetch date: one 23 hours old is reused without
                // spending budget.
                if (const auto it = working.bundles.find(id);
                    it != working.bundles.end() && self->now_.now().timeIntervalSince(it->second.fetchedAt) < refetchAge) {
                    continue;
                }
                std::optional<DiscoveryArtistBundle> bundle;
                try {
                    co_await takeTurn(self, generation, budget);
                    --budget;
                    bundle = co_await gateway.artistBundle(id);
                } catch (...) {
                    failure = std::current_exception();
                }
                // Stricter than step 8: an error here ends the run through failurePath, and the
                // working copy goes with it.
                if (failure) {
                    co_await failurePath(self, generation, deadline, clock, failure);
                    co_return;
                }
                working.bundles.insert_or_assign(id, std::move(*bundle));
                if (!current()) co_return endQuietly();
                self->gate_.throttle() = ImportThrottle{};
            }
        }
    }

    // 10. The context again: another account, storefront or language drops everything.
    DiscoveryContext after;
    try {
        after = co_await gateway.context();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_await failurePath(self, generation, deadline, clock, failure);
        co_return;
    }
    if (!current()) co_return endQuietly();
    if (after != context) {
        self->reset(true);
        co_return;
    }

    // 11. Minimum loading time.
    bool slept = true;
    try {
        co_await clock->sleepUntil(deadline);
    } catch (const async::CancellationError&) {
        slept = false;
    }
    if (!slept) co_return endQuietly();

    // 12. Publish: the signals of a library changed meanwhile are drawn off the main loop first.
    if (!current()) co_return endQuietly();
    co_await drawListening(self);
    if (!current()) co_return endQuietly();
    // This reference is good until the write below suspends; after that cache_ is read anew.
    const auto& cache = self->cache_;
    // Once true it stays true through a failed run. If two planned bundles arrive and the third
    // fails, the two are saved but not shown, and the next successful run in this context
    // publishes them even if it fetches nothing new.
    self->pendingPublication_ = self->pendingPublication_ || !cache || working.bundles != cache->bundles ||
                                working.favorites != cache->favorites || self->signalsChanged() ||
                                self->blockedTrackIDs() != self->appliedBlocked_;
    // Exposures may have been counted in cache_ since the working copy was made, so the newer ones
    // replace the copy's.
    if (cache && cache->context == context) working.exposures = cache->exposures;
    working.prune();
    try {
        // The file comes first: cache_ is replaced after the write succeeded, so a failed write
        // leaves the cache in memory unchanged.
        const async::TaskHandle<void> written = self->writeCache(working);
        co_await written.value();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_await failurePath(self, generation, deadline, clock, failure);
        co_return;
    }
    if (!current()) co_return endQuietly();
    // Exposures recorded while the file was written are kept; the next write takes them along.
    if (self->cache_ && self->cache_->context == context) working.exposures = self->cache_->exposures;
    self->cache_ = std::move(working);
    Phase phase = Phase::failed;
    if (!runFailed) {
        // With nothing new, the suggestions on show are left alone; an empty list is worth
        // computing again regardless.
        if (self->pendingPublication_ || self->suggestions_.empty()) {
            self->recompute();
            self->pendingPublication_ = false;
        }
        phase = Phase::ready;
    }
    self->setPhase(phase);
    self->finishRun(generation);
}

}  // namespace lorvane
