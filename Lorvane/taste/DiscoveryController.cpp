// The discovery controller's state machine: snapshot updates, starting and stopping runs, the
// watchdog, failure bookkeeping and the published fields, each told only on a real change.
#include "Lorvane/taste/DiscoveryController.h"

#include <algorithm>
#include <cmath>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/access/ImportPacing.h"
#include "LorvaneCore/access/LibraryGatewayHTTPError.h"
#include "LorvaneCore/foundation/Text.h"

namespace lorvane {

namespace {

// The platform's distant past: no failure noted yet.
constexpr Date distantPast(-63'114'076'800.0);

// The new value is stored before the signal goes out, so a slot that reads the field back sees it.
// Equal values return early, which keeps repeated publishing from causing redraws. Qt's emit
// expands to nothing; the last line is a plain call through the member pointer.
template <class T, class Signal>
void assign(T& field, T value, DiscoveryController* owner, Signal signal) {
    if (field == value) return;
    field = std::move(value);
    emit(owner->*signal)();
}

}  // namespace

// Without a work object the controller uses its own inPlace_. The random generation matches no run
// yet, and retryAfter_ starts in the distant past, so no wait applies before the first failure.
DiscoveryController::DiscoveryController(DiscoveryCatalogGateway& gateway, DiscoveryCacheStore& cacheStore,
                                         AppleTraffic& gate, const WallClock& now, async::ContinuousClock& clock,
                                         async::Executor& executor, async::BackgroundWork* work, QObject* parent)
    : QObject(parent),
      gateway_(gateway),
      cacheStore_(cacheStore),
      gate_(gate),
      now_(now),
      clock_(clock),
      executor_(executor),
      work_(work ? *work : inPlace_),
      generation_(UUID::random()),
      retryAfter_(distantPast) {}

// The coroutines may still resume after the cancel, so they hold a Self and test it before they
// touch the controller.
DiscoveryController::~DiscoveryController() {
    task_.cancel();
    timeout_.cancel();
    redraw_.cancel();
}

void DiscoveryController::setPhase(Phase phase) { assign(phase_, phase, this, &DiscoveryController::phaseChanged); }
void DiscoveryController::setRoots(std::vector<DiscoveryRoot> roots) {
    assign(roots_, std::move(roots), this, &DiscoveryController::rootsChanged);
}
void DiscoveryController::setSuggestions(std::vector<DiscoverySuggestion> suggestions) {
    assign(suggestions_, std::move(suggestions), this, &DiscoveryController::suggestionsChanged);
}
void DiscoveryController::setResources(std::map<std::string, MusicResource> resources) {
    assign(resources_, std::move(resources), this, &DiscoveryController::resourcesChanged);
}
void DiscoveryController::setArtists(std::map<std::string, MusicResource> artists) {
    assign(artists_, std::move(artists), this, &DiscoveryController::artistsChanged);
}
void DiscoveryController::setConfiguration(DiscoveryConfiguration configuration) {
    assign(configuration_, std::move(configuration), this, &DiscoveryController::configurationChanged);
}
void DiscoveryController::setSelectedRoot(std::optional<std::string> root) {
    assign(selectedRoot_, std::move(root), this, &DiscoveryController::selectedRootChanged);
}
void DiscoveryController::setShowsUniverse(bool shows) {
    assign(showsUniverse_, shows, this, &DiscoveryController::showsUniverseChanged);
}
void DiscoveryController::setShowsArtistPicker(bool shows) {
    assign(showsArtistPicker_, shows, this, &DiscoveryController::showsArtistPickerChanged);
}
void DiscoveryController::setPickerAfterDismiss(bool opens) {
    assign(pickerAfterDismiss_, opens, this, &DiscoveryController::pickerAfterDismissChanged);
}

// Each setter signals at once. Suggestions go first, so a slot run by one of the later signals
// already finds no suggestions that refer to removed roots. The cache, phase and selected root
// stay as they are.
void DiscoveryController::publishEmpty() {
    setSuggestions({});
    setRoots({});
    setResources({});
    setArtists({});
}

void DiscoveryController::updateSnapshot(UserSnapshot snapshot, bool imports) {
    updateSnapshot(std::make_shared<const UserSnapshot>(std::move(snapshot)), imports);
}

void DiscoveryController::updateSnapshot(std::shared_ptr<const UserSnapshot> snapshot, bool imports) {
    // Compared before snapshot_ and imports_ are replaced below; afterwards there would be no
    // difference left to see.
    const bool changed = snapshot->pins != snapshot_->pins ||
                         snapshot->discoveryChoices != snapshot_->discoveryChoices || imports != imports_;
    const bool wasImporting = imports_;
    snapshot_ = std::move(snapshot);
    // Signals of other lists are drawn again when next read: kept, the snapshot they came from
    // would hold a replaced library (the import's end) resident beside the new one until then.
    if (!listeningFollowsSnapshot()) listenedFrom_.reset();
    imports_ = imports;
    setConfiguration(DiscoveryConfiguration(snapshot_->discoveryChoices));
    // The end of an import stops a run still going. The partial reset keeps the cache and the
    // published lists, so recompute below can work from them.
    if (wasImporting && !imports) {
        reset(false);
        setPhase(Phase::ready);
    }
    // A snapshot that differs in other lists is still stored above, but does not cause a recompute
    // by itself.
    if (!changed) return;
    pendingPublication_ = true;
    recompute();
    // Checked against the roots as recompute left them. A selection whose root is gone or disabled
    // would make visibleSuggestions filter by an artist the user can no longer choose.
    if (selectedRoot_) {
        const bool stillRoot = std::any_of(roots_.begin(), roots_.end(), [&](const DiscoveryRoot& root) {
            return root.enabled && root.artist.id == *selectedRoot_;
        });
        if (!stillRoot) setSelectedRoot(std::nullopt);
    }
}

// Starts a run unless one is held in task_. The generation is replaced before the spawn, so the
// new run passes its isCurrent check and leftovers of an earlier run fail theirs.
void DiscoveryController::load() {
    if (task_) return;
    const UUID generation = UUID::random();
    std::optional<Previous> previous;
    // Copied before contextVerified_ is cleared and publishEmpty wipes the lists; later there
    // would be nothing to hand to the run. An unverified context gives no previous state.
    if (cache_ && contextVerified_) previous = Previous{cache_->context, roots_, suggestions_, resources_, artists_};
    generation_ = generation;
    const async::Instant deadline = clock_.now() + minimumLoading;
    setPhase(Phase::loading);
    contextVerified_ = false;
    publishEmpty();
    task_ = async::spawn(executor_, start(Self(this), generation, std::move(previous), deadline));
}

async::Task<void> DiscoveryController::start(Self self, UUID generation, std::optional<Previous> previous,
                                             async::Instant deadline) {
    // The run may have been reset or replaced between the spawn and this first step. The watchdog
    // is started only after this check, so its time counts from the run's real start.
    if (!self || !self->isCurrent(generation)) co_return;
    self->startTimeout(generation);
    co_await runPipeline(self, generation, std::move(previous), deadline);
}

// Stops the current run; a full reset also drops the cache, the selection and everything
// published, and returns to idle. The partial form leaves the phase to the caller.
void DiscoveryController::reset(bool full) {
    // Replaced first, because a cancelled task may still resume: its old generation no longer
    // matches, so its isCurrent checks turn it away.
    generation_ = UUID::random();
    if (task_) {
        task_.cancel();
        // load returns early while task_ is set, so the handle must be emptied as well as
        // cancelled.
        task_ = {};
    }
    if (timeout_) {
        timeout_.cancel();
        timeout_ = {};
    }
    if (!full) return;
    if (redraw_) {
        redraw_.cancel();
        redraw_ = {};
    }
    contextVerified_ = false;
    pendingPublication_ = false;
    appliedListening_.reset();
    appliedSince_.reset();
    appliedBlocked_.clear();
    cache_.reset();
    setSuggestions({});
    setResources({});
    setArtists({});
    setRoots({});
    setSelectedRoot(std::nullopt);
    presented_.clear();
    setPhase(Phase::idle);
}

// With a root selected, its suggestions keep their published order; a selected root that has none
// gives an empty list.
std::vector<DiscoverySuggestion> DiscoveryController::visibleSuggestions() const {
    if (!selectedRoot_) return suggestions_;
    std::vector<DiscoverySuggestion> visible;
    for (const auto& suggestion : suggestions_) {
        if (suggestion.root.artist.id == *selectedRoot_) visible.push_back(suggestion);
    }
    return visible;
}

void DiscoveryController::startTimeout(UUID generation) {
    timeout_ = async::spawn(executor_, watchdog(Self(this), generation, &clock_));
}

// The clock comes as a separate pointer because the controller may be gone during the sleep; the
// clock itself must outlive it.
async::Task<void> DiscoveryController::watchdog(Self self, UUID generation, async::ContinuousClock* clock) {
    try {
        co_await clock->sleep(watchdogDelay);
    } catch (const async::CancellationError&) {
        // A cancelled sleep means the run finished or was reset, which is no failure.
        co_return;
    }
    if (!self || !self->isCurrent(generation) || !self->task_) co_return;
    // The reset comes before the phase: it gives up the hung run and changes the generation, so a
    // late answer cannot overwrite the failed state.
    self->reset(false);
    self->setPhase(Phase::failed);
    self->retryAfter_ = self->now_.now().addingTimeInterval(failureDelay);
}

void DiscoveryController::finishRun(const UUID& generation) {
    // A superseded run must not clear the task and watchdog of the run that replaced it.
    if (!isCurrent(generation)) return;
    task_ = {};
    if (timeout_) {
        timeout_.cancel();
        timeout_ = {};
    }
}

// Sets the earliest retry and, for an HTTP refusal, also holds the shared traffic gate. Errors
// that are no such refusal get the plain failure delay.
void DiscoveryController::noteFailure(const std::exception_ptr& error) {
    retryAfter_ = now_.now().addingTimeInterval(failureDelay);
    const auto refusal = LibraryGatewayHTTPError::from(error);
    if (!refusal) return;
    if (refusal->isUnreadable() || refusal->status() == 429) {
        const auto delay = gate_.throttle().delay(refusal->retryAfterSeconds());
        gate_.hold(delay, false);
        const double seconds = double(std::chrono::duration_cast<std::chrono::seconds>(delay).count());
        // The longer wait wins: if failureDelay were 60 seconds, a hold of 90 would give 90, and a
        // hold of 5 would still give 60.
        retryAfter_ = now_.now().addingTimeInterval(std::max(seconds, failureDelay));
    } else if (ImportPacing::isRetryableStatus(refusal->status())) {
        // Other retryable statuses hold the gate for a fixed time and keep the retry date set at
        // the top.
        gate_.hold(serverErrorHold, true);
    }
}

void DiscoveryController::sortRootsByArtistID(std::vector<DiscoveryRoot>& roots) {
    std::stable_sort(roots.begin(), roots.end(),
                     [](const DiscoveryRoot& a, const DiscoveryRoot& b) { return text::compareStrings(a.artist.id, b.artist.id) < 0; });
}

}  // namespace lorvane
