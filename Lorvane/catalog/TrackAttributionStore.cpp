// The track attribution store: request gathering, back-to-back batches, single library reads,
// the capped value table and resets that void every running read.
#include "Lorvane/catalog/TrackAttributionStore.h"

#include <algorithm>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/Spawn.h"

namespace lorvane {

namespace {
// Attributions are gathered for songs and kept in a capped table, with valuesChanged emitted when
// the table changes. Songs with a catalog id or catalog origin go through request into pending_,
// which one batch task drains; library songs without a catalog id are read singly by load. Both
// paths mark a song in attempted_ before reading, so repeated requests cost nothing. The
// attribution method serves a caller who needs the answer now, first waiting for a running batch.
// A new generation_ from reset makes answers still under way worthless.
bool readOnlyFromLibrary(const Track& track) { return track.id.origin == ResourceOrigin::library && !track.catalogID; }

// The id sent to the catalog can differ from track.id, so answers must be relabelled before they
// are stored.
ResourceID readID(const Track& track) {
    return track.catalogID ? *track.catalogID : track.id;
}
}  // namespace

TrackAttributionStore::TrackAttributionStore(async::Executor& executor, async::ContinuousClock& clock)
    : executor_(executor), clock_(clock), generation_(UUID::random()),
      lifetime_(std::make_shared<TrackAttributionStore*>(this)) {}

TrackAttributionStore::~TrackAttributionStore() {
    lifetime_.reset();
    if (batchTask_) batchTask_.cancel();
}

void TrackAttributionStore::request(const Track& track, MusicCatalogService& catalog) {
    if (values_.count(track.id) || attempted_.count(track.id) || readOnlyFromLibrary(track)) return;
    // A repeated request replaces the waiting entry, so the latest form of the track is read.
    pending_.insert_or_assign(track.id, track);
    // A running task picks up the new entry itself, using the catalog pointer it was started with;
    // that catalog must outlive the task.
    if (batchTask_) return;
    batchTask_ = async::spawnDetached(executor_, runBatches(lifetime_, generation_, &catalog, &clock_));
}

async::Task<void> TrackAttributionStore::runBatches(Alive alive, UUID token, MusicCatalogService* catalog,
                                                    async::ContinuousClock* clock) {
    try {
        // Waiting first lets requests made close together share a batch.
        co_await clock->sleep(gatherWindow);
    } catch (const async::CancellationError&) {
        co_return;
    }
    while (true) {
        const auto owner = alive.lock();
        if (!owner) co_return;
        TrackAttributionStore& self = **owner;
        if (self.pending_.empty() || async::isCancelled() || self.generation_ != token) break;
        std::vector<Track> batch;
        for (auto it = self.pending_.begin(); it != self.pending_.end() && batch.size() < batchSize;) {
            batch.push_back(it->second);
            // Marked before the read starts, so a request for the same song during the await is
            // ignored.
            self.attempted_.insert(it->first);
            it = self.pending_.erase(it);
        }
        std::vector<ResourceID> ids;
        for (const auto& track : batch) ids.push_back(readID(track));

        std::optional<std::vector<SongAttribution>> answer;
        bool held = false;
        try {
            answer = co_await catalog->attributions(std::move(ids), CatalogReadPacing::immediate);
        } catch (const AppleTraffic::Holding&) {
            held = true;
        } catch (...) {
            // The batch stays attempted: its songs are not asked again until a rebuild or a reset.
        }
        const auto after = alive.lock();
        if (!after) co_return;
        TrackAttributionStore& current = **after;
        if (held) {
            // Holding means the songs were not answered, so they lose their attempted mark and
            // return to pending_. The loop then ends, and they wait until a later request starts a
            // new task.
            for (const auto& track : batch) {
                current.attempted_.erase(track.id);
                current.pending_.insert_or_assign(track.id, track);
            }
            break;
        }
        if (!answer) continue;
        if (current.generation_ != token || async::isCancelled()) co_return;
        // The pointers refer to elements of answer, which must stay unchanged while the map is in
        // use. Of repeated ids, the first is kept.
        std::unordered_map<ResourceID, const SongAttribution*> byID;
        for (const auto& attribution : *answer) byID.emplace(attribution.id, &attribution);
        std::vector<SongAttribution> result;
        for (const auto& track : batch) {
            if (const auto found = byID.find(readID(track)); found != byID.end()) {
                SongAttribution copy = *found->second;
                // A library song L with catalog id C is asked for as C but stored under L, the key
                // that lookups in values_ use. Two tracks sharing C each get their own copy.
                copy.id = track.id;
                result.push_back(std::move(copy));
            }
        }
        current.store(result);
    }
    if (const auto owner = alive.lock(); owner && (*owner)->generation_ == token) (*owner)->batchTask_ = {};
}

// Works on a copy and compares it with values_ at the end, so storing identical attributions emits
// no signal.
void TrackAttributionStore::store(const std::vector<SongAttribution>& attributions) {
    if (attributions.empty()) return;
    std::unordered_set<ResourceID> incoming;
    for (const auto& attribution : attributions) incoming.insert(attribution.id);
    // Values that this call does not refresh are the first to be evicted.
    std::vector<ResourceID> older;
    for (const auto& [id, value] : values_) {
        if (!incoming.count(id)) older.push_back(id);
    }
    auto updated = values_;
    for (const auto& attribution : attributions) {
        // Only a new id can grow the table: at the limit, one known and one new attribution cause
        // a single eviction.
        if (!updated.count(attribution.id) && updated.size() >= valueLimit) {
            if (!older.empty()) {
                updated.erase(older.back());
                older.pop_back();
            } else {
                updated.erase(updated.begin());
            }
        }
        updated.insert_or_assign(attribution.id, attribution);
    }
    // Past its limit, the set shrinks to the songs that have values, so songs that were tried
    // without an answer can be asked for again.
    if (attempted_.size() > attemptedLimit) {
        attempted_.clear();
        for (const auto& [id, value] : updated) attempted_.insert(id);
    }
    if (updated != values_) {
        values_ = std::move(updated);
        emit valuesChanged();
    }
}

async::Task<void> TrackAttributionStore::load(Track track, MusicCatalogService& catalog) {
    if (!readOnlyFromLibrary(track)) {
        request(track, catalog);
        co_return;
    }
    if (values_.count(track.id) || attempted_.count(track.id)) co_return;
    if (!loading_.insert(track.id).second) co_return;
    // Set before the read, so a failed or empty answer is not retried on each call.
    attempted_.insert(track.id);
    const UUID token = generation_;
    const Alive alive = lifetime_;
    std::optional<SongAttribution> found;
    try {
        found = co_await catalog.libraryAttribution(track.id);
    } catch (...) {
        // A failed single read is only a row without its links.
    }
    if (alive.expired()) co_return;
    // A reset during the read changes generation_, and the answer is then dropped.
    if (found && generation_ == token) store({*found});
    loading_.erase(track.id);
}

// Reads one song at interactive pacing without touching the table or attempted_; errors go to the
// caller.
async::Task<std::optional<SongAttribution>> TrackAttributionStore::fetch(Track track, MusicCatalogService& catalog) {
    if (readOnlyFromLibrary(track)) co_return co_await catalog.libraryAttribution(track.id);
    std::vector<ResourceID> ids{readID(track)};
    auto answer = co_await catalog.attributions(std::move(ids), CatalogReadPacing::interactive);
    if (answer.empty()) co_return std::nullopt;
    SongAttribution first = answer.front();
    first.id = track.id;
    co_return first;
}

// Looks in the table, waits for a running batch, looks again, and only then calls fetch. It
// ignores attempted_, so a song that a batch failed to answer is still read here.
async::Task<std::optional<SongAttribution>> TrackAttributionStore::attribution(Track track, Fetch fetch) {
    if (const auto found = values_.find(track.id); found != values_.end()) co_return found->second;
    const UUID token = generation_;
    if (batchTask_) {
        // Copied because batchTask_ can be cleared or replaced during the await.
        const auto running = batchTask_;
        co_await running.value();
    }
    async::checkCancellation();
    if (generation_ != token) throw async::CancellationError();
    if (const auto found = values_.find(track.id); found != values_.end()) co_return found->second;
    auto fetched = co_await fetch();
    async::checkCancellation();
    if (generation_ != token) throw async::CancellationError();
    // Stored under the id that fetch returned, so fetch must set it to track.id for later calls to
    // find the value.
    if (fetched) store({*fetched});
    co_return fetched;
}

void TrackAttributionStore::reset() {
    // Changed before anything is cleared, so that reads started earlier no longer match.
    generation_ = UUID::random();
    if (batchTask_) batchTask_.cancel();
    // Emptied at once, so the next request can start a task without waiting for the cancelled one.
    batchTask_ = {};
    pending_.clear();
    loading_.clear();
    attempted_.clear();
    if (values_.empty()) return;
    values_.clear();
    // Emitted last, when all state is already cleared, so a slot that calls back sees an empty
    // store.
    emit valuesChanged();
}

}  // namespace lorvane
