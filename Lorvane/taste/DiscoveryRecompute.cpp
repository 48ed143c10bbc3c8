// The discovery controller's synchronous half: roots from pins and favourites, candidates from
// the cached bundles, one engine run and its publication, and the record of what was shown.
#include <algorithm>
#include <iterator>

#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/taste/DiscoveryEngine.h"
#include "LorvaneCore/taste/DiscoveryListeningSignals.h"
#include "Lorvane/taste/DiscoveryController.h"

namespace lorvane {

namespace {

constexpr std::size_t relatedPerRoot = 2;

bool isValidArtist(const ResourceID& id) { return DiscoveryChoice::artist(id, true).isValid(); }

DiscoveryArtist engineArtist(const MusicResource& artist) { return DiscoveryArtist{artist.id.rawValue, artist.title}; }

// The signals learnt from `listened` after a reset at `since`: only those after it are copied.
std::vector<DiscoverySignal> signalsSince(const std::vector<DiscoverySignal>& listened, const std::optional<Date>& since) {
    if (!since) return listened;
    std::vector<DiscoverySignal> learnt;
    std::copy_if(listened.begin(), listened.end(), std::back_inserter(learnt),
                 [&](const DiscoverySignal& signal) { return !(signal.date < *since); });
    return learnt;
}

// Whether listening signals drawn from one snapshot hold for the other: the lists they are drawn
// from are the very same.
bool sameListening(const UserSnapshot& a, const UserSnapshot& b) {
    return a.library.sharesItemsWith(b.library) && a.preferences.sharesItemsWith(b.preferences) &&
           a.history.sharesItemsWith(b.history);
}

}  // namespace

std::vector<DiscoveryRoot> DiscoveryController::buildRoots(const DiscoveryCache& cache) const {
    std::vector<const MusicResource*> artists;
    std::unordered_set<ResourceID> pinned;
    for (const auto& pin : snapshot_->pins) {
        if (!isValidArtist(pin.resource.id)) continue;
        artists.push_back(&pin.resource);
        pinned.insert(pin.resource.id);
    }
    if (imports_) {
        for (const auto& favorite : cache.favorites) {
            if (!pinned.contains(favorite.id)) artists.push_back(&favorite);
        }
    }
    std::vector<DiscoveryRoot> roots;
    std::unordered_set<ResourceID> seen;
    for (const MusicResource* artist : artists) {
        if (!seen.insert(artist->id).second) continue;
        const auto choice = configuration_.artists.find(artist->id);
        roots.push_back(DiscoveryRoot{engineArtist(*artist),
                                      pinned.contains(artist->id) ? DiscoveryRoot::Origin::pinned
                                                                  : DiscoveryRoot::Origin::importedFavorite,
                                      choice == configuration_.artists.end() ? true : choice->second});
    }
    return roots;
}

bool DiscoveryController::listeningFollowsSnapshot() const {
    return listenedFrom_ && sameListening(*listenedFrom_, *snapshot_);
}

async::Task<void> DiscoveryController::drawListening(Self self) {
    while (self && !self->listeningFollowsSnapshot()) {
        // The job reads only the published snapshot, which no thread changes.
        const std::shared_ptr<const UserSnapshot> snapshot = self->snapshot_;
        auto job = [snapshot] { return DiscoveryListeningSignals::listeningSignals(*snapshot); };
        std::vector<DiscoverySignal> drawn = co_await async::compute(self->work_, std::move(job));
        if (!self) co_return;
        if (!sameListening(*snapshot, *self->snapshot_)) continue;
        self->listened_ = std::make_shared<const std::vector<DiscoverySignal>>(std::move(drawn));
        self->listenedFrom_ = snapshot;
    }
}

async::Task<void> DiscoveryController::recomputeWhenDrawn(Self self) {
    co_await drawListening(self);
    if (!self) co_return;
    self->redraw_ = {};
    self->recompute();
}

const std::vector<DiscoverySignal>& DiscoveryController::listening() const {
    if (!listeningFollowsSnapshot()) {
        listened_ = std::make_shared<const std::vector<DiscoverySignal>>(DiscoveryListeningSignals::listeningSignals(*snapshot_));
    }
    listenedFrom_ = snapshot_;
    return *listened_;
}

std::vector<DiscoverySignal> DiscoveryController::learningSignals() const {
    return signalsSince(listening(), configuration_.since);
}

std::unordered_set<std::string> DiscoveryController::blockedTrackIDs() const {
    std::unordered_set<std::string> blocked;
    for (const auto& preference : snapshot_->preferences) {
        if (preference.isAvailable(now_.now())) continue;
        blocked.insert(preference.track.catalogID ? preference.track.catalogID->rawValue : preference.track.id.rawValue);
    }
    return blocked;
}

bool DiscoveryController::signalsChanged() const {
    if (!configuration_.learns) return false;
    const Date now = now_.now();
    // Without a reset the signals learnt are the listening itself, read where it is kept.
    const auto learnt = [&](const std::vector<DiscoverySignal>& listened, const std::optional<Date>& since) {
        return since ? DiscoveryEngine::artistAffinity(signalsSince(listened, since), now)
                     : DiscoveryEngine::artistAffinity(listened, now);
    };
    const std::vector<DiscoverySignal> none;
    return learnt(listening(), configuration_.since) != learnt(appliedListening_ ? *appliedListening_ : none, appliedSince_);
}

void DiscoveryController::recompute() {
    if (!contextVerified_ || !cache_) return;
    const DiscoveryCache& cache = *cache_;
    setRoots(buildRoots(cache));
    // A pin or a choice that comes with a changed library or history (the import's end, say) would
    // otherwise draw the signals of the whole library in this turn: the roots show at once, the
    // suggestions once the signals are drawn off the main loop.
    if (&work_ != &inPlace_ && !listeningFollowsSnapshot()) {
        if (!redraw_) redraw_ = async::spawn(executor_, recomputeWhenDrawn(Self(this)));
        return;
    }

    std::map<std::string, MusicResource> resources;
    std::map<std::string, MusicResource> artists;
    for (const auto& pin : snapshot_->pins) {
        if (pin.resource.id.kind == ResourceKind::artist) artists.insert_or_assign(pin.resource.id.rawValue, pin.resource);
    }
    for (const auto& favorite : cache.favorites) artists.insert_or_assign(favorite.id.rawValue, favorite);

    std::vector<DiscoveryCandidate> candidates;
    for (const auto& root : roots_) {
        const auto bundle = cache.bundles.find(root.artist.id);
        if (bundle == cache.bundles.end()) continue;
        artists.insert_or_assign(root.artist.id, bundle->second.artist);
        std::vector<std::pair<const DiscoveryArtistBundle*, bool>> sources{{&bundle->second, false}};
        const auto& related = bundle->second.related;
        for (std::size_t i = 0; i < std::min(relatedPerRoot, related.size()); ++i) {
            if (related[i].id.rawValue == root.artist.id) continue;
            artists.insert_or_assign(related[i].id.rawValue, related[i]);
            if (const auto other = cache.bundles.find(related[i].id.rawValue); other != cache.bundles.end()) {
                sources.emplace_back(&other->second, true);
            }
        }
        for (const auto& [source, isRelated] : sources) {
            for (const auto& item : source->items) {
                DiscoveryCandidate candidate;
                candidate.id = item.resource.id.rawValue;
                candidate.title = item.resource.title;
                candidate.artist = engineArtist(source->artist);
                candidate.rootID = root.artist.id;
                if (isRelated) candidate.relatedTo = root.artist.id;
                candidate.kind = item.resource.id.kind == ResourceKind::playlist ? DiscoveryCandidate::Kind::playlist
                                                                                 : DiscoveryCandidate::Kind::album;
                candidate.contentDate = item.contentDate;
                candidate.playable = item.playable;
                candidate.knownTrackIDs = item.knownTracks;
                resources.insert_or_assign(candidate.identity(), item.resource);
                candidates.push_back(std::move(candidate));
            }
        }
    }

    auto blocked = blockedTrackIDs();
    DiscoveryInput input;
    input.roots = roots_;
    input.candidates = std::move(candidates);
    // The listening is read where it is kept (the engine leaves out what came before a reset) and
    // kept as applied without a copy: a large library's is many thousands of signals.
    input.keptSignals = listening();
    const std::shared_ptr<const std::vector<DiscoverySignal>> learnt = listened_;
    input.tasteSignals = configuration_.directions;
    input.seen = cache.exposures;
    input.blockedTracks = blocked;
    input.learningEnabled = configuration_.learns;
    input.learningSince = configuration_.since;
    setSuggestions(DiscoveryEngine::suggest(input, now_.now(), DiscoveryPolicy{}));
    appliedListening_ = learnt;
    appliedSince_ = configuration_.since;
    appliedBlocked_ = std::move(blocked);
    setResources(std::move(resources));
    setArtists(std::move(artists));
}

void DiscoveryController::recordExposure(const std::string& identity) {
    if (!cache_) return;
    for (const auto& suggestion : visibleSuggestions()) {
        if (suggestion.candidate.identity() != identity) continue;
        if (presented_.insert(identity).second) cache_->exposures.push_back(DiscoveryExposure{identity, now_.now()});
    }
    cache_->prune();
    writeCache();
}

async::TaskHandle<void> DiscoveryController::writeCache(std::optional<DiscoveryCache> given) {
    if (!given && !cache_) return {};
    // Staged here, in the caller's turn, so that a removal of the file after this returns is
    // after the write too, whenever the write runs.
    const std::uint64_t sequence = cacheStore_.stage(given ? std::move(*given) : *cache_);
    // A disposable write failing only costs the file: the cache holds in memory. A given one's
    // failure is its caller's.
    if (!given) return {};
    cacheWrite_ = async::spawn(executor_, waitForCacheWrite(work_, cacheStore_, sequence));
    return cacheWrite_;
}

async::Task<void> DiscoveryController::waitForCacheWrite(async::BackgroundWork& work, DiscoveryCacheStore store,
                                                         std::uint64_t sequence) {
    // Built in its own statement: GCC 12 destroys a temporary written inside a co_await twice.
    std::function<void()> job = [store = std::move(store), sequence] { store.waitFor(sequence); };
    co_await work.run(std::move(job));
}

void DiscoveryController::resetLearning() {
    const auto choice = DiscoveryChoice::reset(now_.now());
    if (!choice.isValid() || !saveChoice) return;
    const SaveResult saved = saveChoice(choice);
    if (saved.wasRefused()) return;
    // The exposures file forgets only a reset the store kept: a refused one is taken back.
    saved.whenSettled([controller = QPointer<DiscoveryController>(this)](bool durable) {
        if (durable && controller) controller->forgetLearning();
    });
}

void DiscoveryController::forgetLearning() {
    if (cache_) cache_->exposures.clear();
    presented_.clear();
    // As for exposures: the reset holds in memory whatever the file does.
    writeCache();
    recompute();
}

}  // namespace lorvane
