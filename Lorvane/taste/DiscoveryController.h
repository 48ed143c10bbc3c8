// DiscoveryController: what the Discovery screens show (phase, roots, suggestions and what draws
// them), the user data behind it, the discovery cache, and the one pipeline run that refreshes the
// cache from Apple Music, guarded by a generation token. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <QObject>
#include <QPointer>

#include "LorvaneAsync/BackgroundWork.h"
#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsync/TaskHandle.h"
#include "LorvaneCore/access/AppleTraffic.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/UserSnapshot.h"
#include "LorvaneCore/model/DiscoveryChoice.h"
#include "LorvaneCore/model/DiscoveryConfiguration.h"
#include "LorvaneCore/taste/DiscoveryRoot.h"
#include "LorvaneCore/model/DiscoverySignal.h"
#include "LorvaneCore/taste/DiscoverySuggestion.h"
#include "Lorvane/taste/DiscoveryCache.h"
#include "Lorvane/taste/DiscoveryCacheStore.h"
#include "Lorvane/taste/DiscoveryCatalogGateway.h"
#include "Lorvane/storage/SaveResult.h"

namespace lorvane {

class DiscoveryController final : public QObject {
    Q_OBJECT

public:
    enum class Phase { idle, loading, ready, failed };

    // What load captured of a verified cache, shown again at once when the run meets the same
    // context.
    struct Previous {
        DiscoveryContext context;
        std::vector<DiscoveryRoot> roots;
        std::vector<DiscoverySuggestion> suggestions;
        std::map<std::string, MusicResource> resources;
        std::map<std::string, MusicResource> artists;
    };

    static constexpr int requestBudget = 9;
    static constexpr double refetchAge = 86'400;
    static constexpr int favoritePageLimit = 20;
    static constexpr double failureDelay = 60;
    static constexpr async::Duration minimumLoading = std::chrono::milliseconds(600);
    static constexpr async::Duration busyPause = std::chrono::milliseconds(250);
    static constexpr async::Duration watchdogDelay = std::chrono::seconds(60);
    static constexpr async::Duration serverErrorHold = std::chrono::seconds(5);

    // gateway, cacheStore, gate, the clocks, the executor and work outlive the controller; gate is
    // the catalog service's pacer. A run draws the listening signals of the whole library through
    // `work`; without one, in place.
    DiscoveryController(DiscoveryCatalogGateway& gateway, DiscoveryCacheStore& cacheStore, AppleTraffic& gate,
                        const WallClock& now, async::ContinuousClock& clock, async::Executor& executor,
                        async::BackgroundWork* work = nullptr, QObject* parent = nullptr);
    ~DiscoveryController() override;

    // Installed by the composition root: records one choice in the user's data. What follows a
    // choice outside the user's data waits for the store to keep it.
    std::function<SaveResult(const DiscoveryChoice&)> saveChoice;
    // True while foreground work should have the catalog to itself.
    std::function<bool()> foregroundBusy = [] { return false; };

    // Stores the user data and recomputes from the cache when pins, choices or the import
    // setting changed; never starts a run.
    void updateSnapshot(UserSnapshot snapshot, bool imports);
    // The same, keeping the published snapshot itself (not null) rather than a copy of it.
    void updateSnapshot(std::shared_ptr<const UserSnapshot> snapshot, bool imports);
    // Starts a pipeline run unless one is active.
    void load();
    // Stops running work; with full also forgets everything shown and the cache.
    void reset(bool full);

    // The suggestions of the selected root, or all.
    std::vector<DiscoverySuggestion> visibleSuggestions() const;

    std::vector<DiscoveryRoot> buildRoots(const DiscoveryCache& cache) const;
    std::vector<DiscoverySignal> learningSignals() const;
    // The listening signals of the snapshot, drawn here when those held are of another.
    const std::vector<DiscoverySignal>& listening() const;
    std::unordered_set<std::string> blockedTrackIDs() const;
    bool signalsChanged() const;
    // Roots, candidates from the cached bundles, one engine run, and their publication.
    void recompute();
    // Counts a visible suggestion as shown, once until `presented` is emptied.
    void recordExposure(const std::string& identity);
    // Records a reset choice and forgets every exposure.
    void resetLearning();
    static void sortRootsByArtistID(std::vector<DiscoveryRoot>& roots);

    Phase phase() const { return phase_; }
    const std::vector<DiscoveryRoot>& roots() const { return roots_; }
    const std::vector<DiscoverySuggestion>& suggestions() const { return suggestions_; }
    const std::map<std::string, MusicResource>& resources() const { return resources_; }
    const std::map<std::string, MusicResource>& artists() const { return artists_; }
    const DiscoveryConfiguration& configuration() const { return configuration_; }
    const std::optional<std::string>& selectedRoot() const { return selectedRoot_; }
    bool showsUniverse() const { return showsUniverse_; }
    bool showsArtistPicker() const { return showsArtistPicker_; }
    bool pickerAfterDismiss() const { return pickerAfterDismiss_; }
    void setSelectedRoot(std::optional<std::string> root);
    void setShowsUniverse(bool shows);
    void setShowsArtistPicker(bool shows);
    void setPickerAfterDismiss(bool opens);

    DiscoveryCacheStore& cacheStore() const { return cacheStore_; }
    const std::optional<DiscoveryCache>& cache() const { return cache_; }
    const UUID& generation() const { return generation_; }
    bool isRunning() const { return static_cast<bool>(task_); }
    // The running pipeline, for a caller that waits for its end (snapshot mode).
    const async::TaskHandle<void>& pipelineTask() const { return task_; }
    bool hasTimeout() const { return static_cast<bool>(timeout_); }
    Date retryAfter() const { return retryAfter_; }
    bool contextVerified() const { return contextVerified_; }
    bool pendingPublication() const { return pendingPublication_; }
    const std::set<std::string>& presented() const { return presented_; }

signals:
    void phaseChanged();
    void rootsChanged();
    void suggestionsChanged();
    void resourcesChanged();
    void artistsChanged();
    void configurationChanged();
    void selectedRootChanged();
    void showsUniverseChanged();
    void showsArtistPickerChanged();
    void pickerAfterDismissChanged();

private:
    // What a reset of learning clears outside the user's data, once the store kept it.
    void forgetLearning();
    using Self = QPointer<DiscoveryController>;

    void setPhase(Phase phase);
    void setRoots(std::vector<DiscoveryRoot> roots);
    void setSuggestions(std::vector<DiscoverySuggestion> suggestions);
    void setResources(std::map<std::string, MusicResource> resources);
    void setArtists(std::map<std::string, MusicResource> artists);
    void setConfiguration(DiscoveryConfiguration configuration);
    void publishEmpty();

    void startTimeout(UUID generation);
    void noteFailure(const std::exception_ptr& error);
    void finishRun(const UUID& generation);
    bool isCurrent(const UUID& generation) const { return generation_ == generation; }

    static async::Task<void> start(Self self, UUID generation, std::optional<Previous> previous,
                                   async::Instant deadline);
    static async::Task<void> runPipeline(Self self, UUID generation, std::optional<Previous> previous,
                                         async::Instant deadline);
    static async::Task<void> takeTurn(Self self, UUID generation, int budget);
    static async::Task<void> failurePath(Self self, UUID generation, async::Instant deadline,
                                         async::ContinuousClock* clock, std::exception_ptr error);
    static async::Task<void> watchdog(Self self, UUID generation, async::ContinuousClock* clock);
    // Whether the listening signals kept were drawn from the snapshot's library, preferences and history.
    bool listeningFollowsSnapshot() const;
    // Draws the listening signals of the snapshot through the background work and keeps them,
    // until they follow the snapshot published when a draw ends: one published meanwhile
    // supersedes the draw under way, whose signals are never kept.
    static async::Task<void> drawListening(Self self);
    // Publishes the suggestions once the listening signals of the snapshot have been drawn off
    // the main loop, for a recompute that came before them.
    static async::Task<void> recomputeWhenDrawn(Self self);
    // Stages the cache's write with the cache store, whose writer writes it off the main loop, the
    // newest staged winning: `given`, or, without one, the cache as it is, whose write failing
    // only costs the file (the cache holds in memory; no task is answered). A given cache's
    // write is answered by the task, which fails with its failure.
    async::TaskHandle<void> writeCache(std::optional<DiscoveryCache> given = std::nullopt);
    // Waits on the background work until the write of `sequence` (or a newer one) was tried.
    static async::Task<void> waitForCacheWrite(async::BackgroundWork& work, DiscoveryCacheStore store,
                                               std::uint64_t sequence);

    Phase phase_ = Phase::idle;
    std::vector<DiscoveryRoot> roots_;
    std::vector<DiscoverySuggestion> suggestions_;
    std::map<std::string, MusicResource> resources_;
    std::map<std::string, MusicResource> artists_;
    DiscoveryConfiguration configuration_;
    std::optional<std::string> selectedRoot_;
    bool showsUniverse_ = false;
    bool showsArtistPicker_ = false;
    bool pickerAfterDismiss_ = false;

    DiscoveryCatalogGateway& gateway_;
    DiscoveryCacheStore& cacheStore_;
    AppleTraffic& gate_;
    const WallClock& now_;
    async::ContinuousClock& clock_;
    async::Executor& executor_;
    async::InPlaceWork inPlace_;
    async::BackgroundWork& work_;
    std::shared_ptr<const UserSnapshot> snapshot_ = std::make_shared<const UserSnapshot>();
    bool imports_ = false;
    std::optional<DiscoveryCache> cache_;
    UUID generation_;
    async::TaskHandle<void> task_;
    async::TaskHandle<void> timeout_;
    async::TaskHandle<void> redraw_;
    // The given cache's write waited for last.
    async::TaskHandle<void> cacheWrite_;
    Date retryAfter_;
    std::set<std::string> presented_;
    bool contextVerified_ = false;
    bool pendingPublication_ = false;
    // The listening signals the suggestions on show learnt from (shared with the kept ones, never
    // copied) and the reset date they were read after.
    std::shared_ptr<const std::vector<DiscoverySignal>> appliedListening_;
    std::optional<Date> appliedSince_;
    // The listening signals last drawn, with the snapshot whose library, preferences and history
    // they were drawn from: a run's checks and recomputes over the same lists draw them once.
    mutable std::shared_ptr<const UserSnapshot> listenedFrom_;
    mutable std::shared_ptr<const std::vector<DiscoverySignal>> listened_ =
        std::make_shared<const std::vector<DiscoverySignal>>();
    std::unordered_set<std::string> appliedBlocked_;
};

}  // namespace lorvane
