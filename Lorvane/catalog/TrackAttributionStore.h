// TrackAttributionStore: the song attributions the song rows show, keyed by the track that asked;
// requests arriving within 80 ms are gathered and read in batches of at most 25 songs.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <QObject>

#include "Lorvane/catalog/MusicCatalogService.h"
#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsync/TaskHandle.h"
#include "LorvaneCore/catalog/SongAttribution.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

// Main thread only.
class TrackAttributionStore final : public QObject {
    Q_OBJECT

public:
    // Counted in milliseconds by its type, so it can be compared with or added to other chrono
    // durations without a conversion by hand.
    static constexpr auto gatherWindow = std::chrono::milliseconds(80);
    // With 60 songs waiting, at least three reads are needed, for instance 25, 25 and 10.
    static constexpr std::size_t batchSize = 25;
    static constexpr std::size_t valueLimit = 512;
    static constexpr std::size_t attemptedLimit = 1024;

    using Fetch = std::function<async::Task<std::optional<SongAttribution>>()>;

    TrackAttributionStore(async::Executor& executor, async::ContinuousClock& clock);
    ~TrackAttributionStore() override;

    // Hands out the live map, not a copy: a later change shows through the reference and may
    // invalidate iterators, so look values up again after valuesChanged.
    const std::unordered_map<ResourceID, SongAttribution>& values() const { return values_; }
    // Returns nothing to wait on; the answer is seen through values() and valuesChanged.
    void request(const Track& track, MusicCatalogService& catalog);
    async::Task<void> load(Track track, MusicCatalogService& catalog);
    static async::Task<std::optional<SongAttribution>> fetch(Track track, MusicCatalogService& catalog);
    async::Task<std::optional<SongAttribution>> attribution(Track track, Fetch fetch);
    void reset();

    std::size_t pendingCount() const { return pending_.size(); }
    std::size_t attemptedCount() const { return attempted_.size(); }
    bool hasBatchTask() const { return static_cast<bool>(batchTask_); }

signals:
    // The values changed: an answer added or replaced some, or a reset dropped them.
    void valuesChanged();

private:
    using Alive = std::weak_ptr<TrackAttributionStore*>;
    // Static, with a weak handle in place of this, so that after a suspension the loop can find
    // out that the store is gone. The catalog and clock come as plain pointers and must outlive
    // the loop.
    static async::Task<void> runBatches(Alive alive, UUID token, MusicCatalogService* catalog,
                                        async::ContinuousClock* clock);
    void store(const std::vector<SongAttribution>& attributions);

    // The executor and the clock are borrowed, not owned, and must outlive the store.
    async::Executor& executor_;
    async::ContinuousClock& clock_;
    std::unordered_map<ResourceID, SongAttribution> values_;
    // Keyed by id, so a track asked for twice holds one entry.
    std::unordered_map<ResourceID, Track> pending_;
    async::TaskHandle<void> batchTask_;
    std::unordered_set<ResourceID> loading_;
    std::unordered_set<ResourceID> attempted_;
    UUID generation_;
    // Owns a pointer to the store, not the store: locking an Alive shows that the store exists but
    // does not keep it alive.
    std::shared_ptr<TrackAttributionStore*> lifetime_;
};

}  // namespace lorvane
