// AppModel: the composition root. It builds every sub-model in a fixed order (each given only the
// ones built before it), installs the hooks that flow the other way (each holding the model
// weakly), and carries the start sequence, the access refresh, the maintenance actions and the
// settings changes. The music forms are chosen here and nowhere else: web when both tokens are
// known, else the demo.
#pragma once

#include <chrono>

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QNetworkAccessManager>
#include <QObject>
#include <QThreadPool>
#include <QPointer>
#include <QProcessEnvironment>

#include "LorvaneAsync/BackgroundWork.h"

#include "Lorvane/access/AccessState.h"
#include "Lorvane/access/AppleMusicAccessCalls.h"
#include "Lorvane/access/Library.h"
#include "Lorvane/app/LorvaneExecutionProfile.h"
#include "Lorvane/artwork/ArtworkPipeline.h"
#include "Lorvane/artwork/ArtworkSetup.h"
#include "Lorvane/artwork/NativeArtworkBroker.h"
#include "Lorvane/catalog/MusicCatalogService.h"
#include "Lorvane/catalog/TrackAttributionStore.h"
#include "Lorvane/storage/Collections.h"
#include "Lorvane/storage/Container.h"
#include "Lorvane/storage/Statistics.h"
#include "Lorvane/storage/UserCloudGateway.h"
#include "Lorvane/storage/UserData.h"
#include "Lorvane/taste/DiscoveryCacheStore.h"
#include "Lorvane/taste/DiscoveryCatalogGateway.h"
#include "Lorvane/taste/DiscoveryController.h"
#include "Lorvane/app/CatalogSongSearchCatalog.h"
#include "Lorvane/app/LibraryNavigationLibrary.h"
#include "Lorvane/explore/CatalogExploreReads.h"
#include "Lorvane/explore/Explore.h"
#include "Lorvane/navigation/CatalogNavigationCatalog.h"
#include "Lorvane/navigation/CatalogSearchAttribution.h"
#include "Lorvane/navigation/Navigation.h"
#include "Lorvane/navigation/Search.h"
#include "Lorvane/navigation/PlaybackNavigationPlayback.h"
#include "Lorvane/navigation/UserDataNavigationUserData.h"
#include "Lorvane/playback/CatalogPlaybackCatalog.h"
#include "Lorvane/playback/Continuation.h"
#include "Lorvane/playback/ListeningRecorder.h"
#include "Lorvane/playback/MusicPlaybackController.h"
#include "Lorvane/playback/Playback.h"
#include "Lorvane/playback/PlaybackSessionStore.h"
#include "Lorvane/playback/RemoteControl.h"
#include "Lorvane/playback/SavedSession.h"
#include "Lorvane/playback/UserDataPlaybackUserData.h"
#include "Lorvane/state/AppState.h"
#include "Lorvane/state/DataMaintenance.h"
#include "Lorvane/state/SettingsActions.h"
#include "Lorvane/taste/Taste.h"
#include "Platform/player/SystemMusicPlayer.h"
#include "Lorvane/taste/UserDataTasteUserData.h"
#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/TaskHandle.h"
#include "LorvaneAsync/TaskScope.h"
#include "LorvaneCore/access/AppleTraffic.h"
#include "LorvaneCore/access/MusicAccessState.h"
#include "LorvaneCore/artwork/CacheMetrics.h"
#include "LorvaneCore/foundation/LogSink.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "LorvaneCore/library/LibraryPlaylistImport.h"
#include "LorvaneCore/library/LibrarySongImport.h"
#include "LorvaneCore/model/AppSettings.h"
#include "Platform/cloud/UbiquitousKeyValueStore.h"
#include "Platform/defaults/Defaults.h"
#include "Platform/music/DemoCatalog.h"
#include "Platform/music/MusicAPIRoot.h"
#include "Platform/music/MusicAccount.h"
#include "Platform/music/MusicDataClient.h"
#include "Platform/music/MusicService.h"
#include "Platform/music/MusicTokens.h"

namespace lorvane {

class AppModel final : public QObject {
    Q_OBJECT

public:
    struct Environment {
        // The folder that holds the application's container (<data home>/<bundle identifier>); the
        // demo form keeps a container of its own beside it.
        std::filesystem::path dataHome;
        std::optional<std::string> bundleIdentifier = std::string("org.lorvane.Lorvane");
        QProcessEnvironment process;
        std::shared_ptr<LogSink> logSink;
        LorvaneExecutionProfile executionProfile = LorvaneExecutionProfile::standard;
        // Sample mode: an in-memory store, never started.
        bool sampleMode = false;
        // The main loop's executor and the system clocks when left empty; tests give manual ones,
        // which must outlive the model.
        async::Executor* executor = nullptr;
        async::ContinuousClock* clock = nullptr;
        const WallClock* wallClock = nullptr;
        // The web API's root for the web form (a loopback server in tests).
        std::optional<platform::MusicAPIRoot> apiRoot;
        // The discovery gateway to use in place of the web one (the snapshot builder's).
        std::unique_ptr<DiscoveryCatalogGateway> discoveryGateway;
        // The background work to use in place of the model's own (a test's, which holds jobs
        // until it runs them); it outlives the model, which closes it when it goes.
        async::BackgroundWork* backgroundWork = nullptr;
        // The Apple Music tokens the run uses, as tokensFor reads them when none are given: the
        // process's start reads them once, so that its lock and the model take the same container.
        std::optional<platform::MusicTokens> tokens;
    };

    // The tokens of the account's container and of the process environment.
    static platform::MusicTokens tokensFor(const Environment& environment);
    // The data home whose container a run with `tokens` uses: the account's with complete tokens,
    // the demo's beside it without.
    static std::filesystem::path dataHomeFor(const Environment& environment, const platform::MusicTokens& tokens);

    // Builds and wires; reads neither the store nor the network (the start sequence does).
    explicit AppModel(Environment environment, QObject* parent = nullptr);
    ~AppModel() override;

    // ---- Composition
    const Container& container() const { return container_; }
    const QProcessEnvironment& processEnvironment() const { return process_; }
    async::Executor& executor() { return *executor_; }
    async::ContinuousClock& clock() { return *clock_; }
    const WallClock& wallClock() const { return *wallClock_; }
    QNetworkAccessManager& network() { return network_; }
    AppleTraffic& traffic() { return traffic_; }
    bool isDemo() const { return music_.catalog != nullptr; }
    // The folder the user's data syncs through in this run: the chosen one, in the release build
    // with an Apple Music account; none in the demo, in sample mode, under sandbox validation, in
    // a development build, or when no folder is chosen.
    std::optional<std::filesystem::path> syncFolder() const;
    platform::MusicAccount& account() { return *music_.account; }
    platform::MusicDataClient& dataClient() { return *music_.client; }
    platform::MusicService& musicService() { return *music_.service; }
    LibrarySongImport& songImport() { return songImport_; }
    LibraryPlaylistImport& playlistImport() { return playlistImport_; }

    UserData& userData() { return *userData_; }
    MusicCatalogService& catalog() { return *catalog_; }
    DiscoveryController& discoveries() { return *discoveries_; }
    TrackAttributionStore& attribution() { return *attribution_; }
    Taste& taste() { return *taste_; }
    Playback& playback() { return *playback_; }
    MusicPlaybackController& player() { return *player_; }
    RemoteControl& remote() { return *remote_; }
    Navigation& navigation() { return *navigation_; }
    Explore& explore() { return *explore_; }
    Search& search() { return *search_; }
    Collections& collections() { return *collections_; }
    const Statistics& statistics() const { return *statistics_; }
    Continuation& continuation() { return *continuation_; }
    platform::SystemMusicPlayer& systemPlayer() { return *systemPlayer_; }
    Library& library() { return *library_; }
    ArtworkPipeline& artwork() { return *artwork_; }
    NativeArtworkBroker& artworkBroker() { return *artworkBroker_; }
    // The artwork host this program trusts: Apple's, or the demo's stand-in for it.
    const ArtworkTrust& artworkTrust() const { return artworkSetup_.trust; }
    const std::shared_ptr<LogSink>& logSink() const { return logSink_; }
    AppleMusicAccessCalls& accessCalls() { return accessCalls_; }

    // ---- The observed state (errors, status, access, maintenance), what screens are given
    AppState& state() { return state_; }
    AccessState& access() { return state_.access(); }
    // The settings changes a screen makes.
    SettingsActions& settings() { return *settings_; }
    // The cache clearings and the reset a screen starts.
    DataMaintenance& maintenance() { return *maintenance_; }

    LorvaneExecutionProfile executionProfile() const { return executionProfile_; }
    bool started() const { return started_; }
    int accessReloads() const { return accessReloads_; }

    // ---- Discoveries, the discovery screen's artist search
    void refreshDiscoveries();
    async::Task<std::vector<MusicResource>> search(std::string term);

    // ---- Start and lifecycle
    async::Task<void> start();
    void startCloudSync(std::shared_ptr<UserCloudGateway> gateway);
    void startSubscriptionWatch();
    void activationSteps();
    // What a quit waits for: the saved queue, the store and the settings whole, then the cache
    // writes until cacheWriteBound.
    void terminationSteps();
    static constexpr std::chrono::milliseconds cacheWriteBound{2000};

    // ---- Apple Music access
    async::Task<void> requestAuthorization();
    async::Task<void> refreshAccess();
    void applySubscriptionUpdate(bool canPlayCatalogContent);
    // The retry of a failed page: a refused permission asks for access, anything else reads again.
    async::Task<void> retryPage(PageLoad load);
    // True while a page, the search's next page, an artist section or the shown Explore page
    // failed because the account could not play catalog content.
    bool needsSubscriptionReread();
    // Reads such pages again once the account can play; a newer reread replaces the older one.
    void scheduleSubscriptionReread();
    const async::TaskHandle<void>& subscriptionReread() const { return subscriptionReread_; }



private:
    // Declared so that each piece is destroyed before what it refers to.
    struct Music {
        std::unique_ptr<platform::DemoCatalog> catalog;  // the demo form only
        std::unique_ptr<platform::MusicDataClient> client;
        std::unique_ptr<platform::MusicAccount> account;
        std::unique_ptr<platform::MusicService> service;
    };
    struct SystemClocks;
    static Music makeMusic(const platform::MusicTokens& tokens, QNetworkAccessManager& network,
                           async::ContinuousClock& clock, const std::optional<platform::MusicAPIRoot>& apiRoot,
                           const QProcessEnvironment& process);

    void wireUserData();
    void wireTaste();
    void wirePlayback();
    void wireContinuation();
    void wireLibrary();
    void wireNavigation();
    void wireSearchAndExplore();
    void wireCollections();
    void wireDiscoveries();
    void applyLearnedPlaylistArtwork(const PlaylistArtworkIndex& index);
    async::Task<void> reloadAfterAccessChange();
    void loseAccess();
    std::optional<std::filesystem::path> storeFolder() const;

    static async::Task<void> startSequence(QPointer<AppModel> self);
    static async::Task<void> accessRefresh(QPointer<AppModel> self);
    static async::Task<void> authorizationRequest(QPointer<AppModel> self);
    static async::Task<void> accessReload(QPointer<AppModel> self);
    // Keeps the index of the published preferences that the home songs and the favorites read:
    // an equal list keeps the one built, another list has its index built off the main loop.
    void followPreferenceIndex(const UserSnapshot& current);
    // Builds the index of the published preferences through the background work until one for
    // the list published when a build ends is kept; a build for a list replaced meanwhile is dropped.
    static async::Task<void> preferenceIndexBuild(QPointer<AppModel> self);
    static async::Task<void> preferenceIndexRounds(QPointer<AppModel> self);
    static async::Task<void> subscriptionWatch(QPointer<AppModel> self);
    static async::Task<void> pageRetry(QPointer<AppModel> self, PageLoad load);
    static async::Task<void> pageReload(QPointer<AppModel> self);

    std::optional<std::string> bundleIdentifier_;
    // Read from the account's container: both tokens choose the web form and that container.
    platform::MusicTokens tokens_;
    // The data home of the form's container: the given one for the web form, the demo's own beside it.
    std::filesystem::path dataHome_;
    Container container_;
    QProcessEnvironment process_;
    std::shared_ptr<LogSink> logSink_;
    std::unique_ptr<SystemClocks> systemClocks_;
    async::Executor* executor_;
    // On the main loop's own executor the start reads the store on another thread.
    bool readsStoreOffMain_;
    // Where the whole-library merges and the cache writes run: a thread pool under the main loop's
    // executor, in place under a test's (or the test's own). Closed first when the model goes.
    std::unique_ptr<async::BackgroundWork> ownBackgroundWork_;
    async::BackgroundWork* backgroundWork_;
    // Artwork decoding and the start's store read run here, not on Qt's global pool: the raster
    // engine blends large spans on the global one, and a paint must not wait behind a decode. It
    // outlives every model that queues work on it.
    QThreadPool offMainPool_;
    async::ContinuousClock* clock_;
    const WallClock* wallClock_;
    QNetworkAccessManager network_;
    AppleTraffic traffic_;
    Music music_;
    LibrarySongImport songImport_;
    LibraryPlaylistImport playlistImport_;
    AppleMusicAccessCalls accessCalls_;
    // Before every model: each reports to it and reads access from it until it is destroyed.
    AppState state_;

    ArtworkSetup artworkSetup_;
    std::unique_ptr<ArtworkPipeline> artwork_;
    std::unique_ptr<NativeArtworkBroker> artworkBroker_;
    std::unique_ptr<platform::Defaults> standardDefaults_;
    // The cloud side of the synced preferences; it outlives the user data's settings store.
    std::unique_ptr<platform::UbiquitousKeyValueStore> keyValueStore_;
    std::unique_ptr<UserData> userData_;
    std::unique_ptr<MusicCatalogService> catalog_;
    std::unique_ptr<DiscoveryCatalogGateway> discoveryGateway_;
    std::unique_ptr<DiscoveryCacheStore> discoveryCacheStore_;
    std::unique_ptr<DiscoveryController> discoveries_;
    std::unique_ptr<TrackAttributionStore> attribution_;
    std::unique_ptr<UserDataTasteUserData> tasteUserData_;
    std::unique_ptr<Taste> taste_;
    std::unique_ptr<platform::SystemMusicPlayer> systemPlayer_;
    std::unique_ptr<CatalogPlaybackCatalog> playbackCatalog_;
    std::unique_ptr<UserDataPlaybackUserData> playbackUserData_;
    // Where the saved session is encoded and written, apart from the whole-library work so that a
    // command's save never waits behind a merge; in the executor's next turn under a test's executor.
    std::unique_ptr<async::BackgroundWork> sessionWork_;
    std::unique_ptr<PlaybackSessionStore> sessionStore_;
    std::unique_ptr<SavedSession> savedSession_;
    std::unique_ptr<MusicPlaybackController> player_;
    std::unique_ptr<ListeningRecorder> recorder_;
    std::unique_ptr<Playback> playback_;
    std::unique_ptr<RemoteControl> remote_;
    std::unique_ptr<Library> library_;
    std::unique_ptr<CatalogNavigationCatalog> navigationCatalog_;
    std::unique_ptr<UserDataNavigationUserData> navigationUserData_;
    std::unique_ptr<LibraryNavigationLibrary> navigationLibrary_;
    std::unique_ptr<PlaybackNavigationPlayback> navigationPlayback_;
    std::unique_ptr<Navigation> navigation_;
    std::unique_ptr<CatalogExploreReads> exploreReads_;
    std::unique_ptr<Explore> explore_;
    std::unique_ptr<CatalogSearchAttribution> searchAttribution_;
    std::unique_ptr<Search> search_;
    std::unique_ptr<CatalogSongSearchCatalog> songSearch_;
    std::unique_ptr<Collections> collections_;
    std::unique_ptr<Statistics> statistics_;
    std::unique_ptr<Continuation> continuation_;
    std::unique_ptr<SettingsActions> settings_;
    std::unique_ptr<DataMaintenance> maintenance_;

    LorvaneExecutionProfile executionProfile_;
    bool started_ = false;
    // Built on sample data, with no store, start sequence or sync of its own.
    bool sampleMode_ = false;
    bool buildsPreferenceIndex_ = false;
    // The status clearings and the artwork audit; cancelled when the model goes.
    async::TaskScope tasks_;
    async::TaskHandle<void> subscriptionWatch_;
    async::TaskHandle<void> subscriptionReread_;
    int accessReloads_ = 0;
};

}  // namespace lorvane
