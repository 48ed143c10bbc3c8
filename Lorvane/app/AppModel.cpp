// The one place that chooses between the web and the demo music form (and with it the container),
// the order in which the sub-models are built, and the hooks that let them reach back to the
// application model.
#include "Lorvane/app/AppModel.h"
#include "Lorvane/app/DataHome.h"
#include "Lorvane/app/StandardDefaults.h"
#include "Lorvane/app/SyncedPreferences.h"

#include <algorithm>
#include <utility>

#include <QCoreApplication>
#include <QLocale>
#include <QString>

#include "Lorvane/access/AppleLibraryPageGateway.h"
#include "LorvaneAsync/Spawn.h"
#include "Lorvane/taste/AppleDiscoveryCatalog.h"
#include "Lorvane/taste/AppleRatingGateway.h"
#include "LorvaneAsyncQt/QtExecutor.h"
#include "LorvaneAsyncQt/ThreadPoolWork.h"
#include "LorvaneAsyncQt/SystemContinuousClock.h"
#include "LorvaneCore/access/AccessFailure.h"
#include "LorvaneCore/access/AccessFailureLog.h"
#include "LorvaneCore/foundation/Error.h"
#include "LorvaneCore/foundation/Text.h"
#include "LorvaneCore/model/DiscoveryChoice.h"
#include "LorvaneCore/model/KeptPreferenceIndex.h"
#include "Platform/SystemWallClock.h"
#include "Platform/music/DemoMusicAccount.h"
#include "Platform/music/DemoMusicDataClient.h"
#include "Platform/music/DemoMusicService.h"
#include "Platform/music/WebMusicAccount.h"
#include "Platform/music/WebMusicDataClient.h"
#include "Platform/music/WebMusicService.h"

namespace lorvane {

namespace {

// Qt's locale name joins language and territory, for example "de_DE". The catalog and the
// discovery gateway are handed this function rather than a string, so the name is read from Qt's
// default locale at the moment they call it.
std::string localeIdentifier() { return QLocale().name().toStdString(); }


}  // namespace

// The main loop's executor and the system's clocks, for a model given none.
struct AppModel::SystemClocks {
    // The three come as one set: if the environment leaves out even one of executor, clock and
    // wall clock, the whole struct is built. Those that were given still win, so with only the
    // clock missing, the executor and wall clock here stay unused.
    async::QtExecutor executor;
    async::SystemContinuousClock clock;
    platform::SystemWallClock wallClock;
};

// Complete tokens choose the web form and leave `catalog` null; anything less falls through to the
// demo form. Either way client, account and service come from the same form, as the services are
// built on the concrete clients. They live on the heap, so the references passed between them
// still hold after the Music value is moved to the model.
AppModel::Music AppModel::makeMusic(const platform::MusicTokens& tokens, QNetworkAccessManager& network,
                                    async::ContinuousClock& clock, const std::optional<platform::MusicAPIRoot>& apiRoot,
                                    const QProcessEnvironment& process) {
    Music music;
    if (tokens.isComplete()) {
        // Without a root the shorter constructor is called, which leaves the address to the client
        // itself.
        music.client = apiRoot ? std::make_unique<platform::WebMusicDataClient>(network, clock, tokens, *apiRoot)
                               : std::make_unique<platform::WebMusicDataClient>(network, clock, tokens);
        // The order matters from here: the account is built on the client, and the service on
        // both.
        music.account = std::make_unique<platform::WebMusicAccount>(tokens, *music.client);
        music.service = std::make_unique<platform::WebMusicService>(*music.client, *music.account);
        return music;
    }
    music.catalog = std::make_unique<platform::DemoCatalog>();
    // A bench measures the launch of a large library: the demo account then holds that many songs,
    // so the launch imports a library of the stored one's size.
    bool counted = false;
    // An unset variable reads as an empty string, which does not convert: `counted` stays false
    // and the demo catalog keeps its own size. Text that is not a number does the same.
    const qulonglong demoSongs = process.value(QStringLiteral("LORVANE_DEMO_LIBRARY_SONGS")).toULongLong(&counted);
    // The value is capped before it is narrowed to size_t: "250" passes 250 on, "2500000" passes
    // 1000000, and "0" leaves the catalog alone.
    if (counted && demoSongs > 0) music.catalog->growLibrary(static_cast<std::size_t>(std::min<qulonglong>(demoSongs, 1'000'000)));
    // Kept under its concrete type until the demo service has been built from it. The move into
    // `music.client` then hands over only the pointer, so the service's reference to the client
    // stays good.
    auto client = std::make_unique<platform::DemoMusicDataClient>(*music.catalog);
    music.service = std::make_unique<platform::DemoMusicService>(*client);
    music.client = std::move(client);
    music.account = std::make_unique<platform::DemoMusicAccount>();
    return music;
}

// The tokens are read from the container under the data home as given, before any demo folder is
// considered: which home applies depends on whether these tokens are complete, so they cannot be
// looked up in the result. With no bundle identifier and a data home of /d, the container is
// /d/org.lorvane.Lorvane.
platform::MusicTokens AppModel::tokensFor(const Environment& environment) {
    return platform::MusicTokens::load(
        Container::at(environment.dataHome / environment.bundleIdentifier.value_or(std::string("org.lorvane.Lorvane")))
            .preferences,
        environment.process);
}

// Only complete tokens open the data home as given. Otherwise the path comes from DataHome::demo,
// so what the demo stores goes where that function says and the container built on this result
// follows it.
std::filesystem::path AppModel::dataHomeFor(const Environment& environment, const platform::MusicTokens& tokens) {
    if (tokens.isComplete()) return environment.dataHome;
    return DataHome::demo(environment.dataHome, environment.bundleIdentifier.value_or(std::string("org.lorvane.Lorvane")));
}

// The members initialised above the body follow their declaration order in the class, and many
// read an earlier one: tokens, then data home, then container; the clocks before the pointers into
// them. A caller that names an executor gets work done in place instead of on a thread pool,
// unless it also names its background work. The body then builds from the bottom up, each part
// taking references to finished ones, so a block moved upwards could dereference a pointer that is
// still null.
AppModel::AppModel(Environment environment, QObject* parent)
    : QObject(parent),
      bundleIdentifier_(environment.bundleIdentifier),
      tokens_(environment.tokens ? *environment.tokens : tokensFor(environment)),
      dataHome_(dataHomeFor(environment, tokens_)),
      container_(Container::at(dataHome_ / bundleIdentifier_.value_or(std::string("org.lorvane.Lorvane")))),
      process_(environment.process),
      logSink_(environment.logSink),
      systemClocks_(environment.executor && environment.clock && environment.wallClock
                        ? nullptr
                        : std::make_unique<SystemClocks>()),
      executor_(environment.executor ? environment.executor : &systemClocks_->executor),
      readsStoreOffMain_(environment.executor == nullptr),
      ownBackgroundWork_(environment.backgroundWork ? nullptr
                         : readsStoreOffMain_ ? std::unique_ptr<async::BackgroundWork>(std::make_unique<async::ThreadPoolWork>())
                                              : std::make_unique<async::InPlaceWork>()),
      backgroundWork_(environment.backgroundWork ? environment.backgroundWork : ownBackgroundWork_.get()),
      clock_(environment.clock ? environment.clock : &systemClocks_->clock),
      wallClock_(environment.wallClock ? environment.wallClock : &systemClocks_->wallClock),
      traffic_(*clock_, *executor_, importLogger(logSink_)),
      music_(makeMusic(tokens_, network_, *clock_, environment.apiRoot, environment.process)),
      songImport_(AppleLibraryPageGateway::makeSongImport(*music_.client, *music_.account, traffic_)),
      playlistImport_(AppleLibraryPageGateway::makePlaylistImport(*music_.client, *music_.account, traffic_)),
      accessCalls_(*music_.account),
      state_(false, logSink_),
      artworkSetup_(isDemo() ? ArtworkSetup::demo() : ArtworkSetup::network(container_.root, *clock_)),
      executionProfile_(environment.executionProfile),
      tasks_(*executor_) {
    // The demo catalog is in the process: nothing to protect, so its first import runs at once.
    traffic_.setPaced(!isDemo());
    // The two special runs differ in where they store but agree on caches: a sample run keeps its
    // data in memory, a validation run in a folder of its own, and neither gives the catalog or
    // the discovery cache files to keep.
    const bool sandboxValidation = executionProfile_ == LorvaneExecutionProfile::sandboxValidation;
    const bool noCacheFiles = environment.sampleMode || sandboxValidation;

    artwork_ = std::make_unique<ArtworkPipeline>(*executor_, *artworkSetup_.source, artworkSetup_.trust, &offMainPool_);
    // This platform hands out artwork as addresses: no item needs a native lookup.
    artworkBroker_ = std::make_unique<NativeArtworkBroker>(
        *executor_, *wallClock_, Log("NativeArtwork", logSink_), NativeArtworkBroker::defaultMaximumEntries,
        [](ResourceID) -> async::Task<std::optional<NativeArtworkResult>> { co_return std::nullopt; });

    // The user's data: settings in the container's standard defaults, the store in its
    // Application Support (the validation folder in that profile).
    standardDefaults_ = StandardDefaults::open(container_.preferences, bundleIdentifier_.value_or("org.lorvane.Lorvane"),
                                               Log("Settings", logSink_));
    // The pointers put in here are borrowed: the model owns the defaults, the key-value store, the
    // state and the work, and they have to outlive the user data that receives them.
    UserData::Environment userEnvironment;
    userEnvironment.applicationSupport = container_.applicationSupport;
    userEnvironment.settings.standardDefaults = standardDefaults_.get();
    // Passed as the optional it is, without the fallback name used for the paths, so the settings
    // can tell that no identifier was given.
    userEnvironment.settings.bundleIdentifier = bundleIdentifier_;
    // The demo's data never travels: through a cloud folder it would reach the account's data on
    // the other machines.
    if (!environment.sampleMode && !isDemo()) {
        keyValueStore_ = SyncedPreferences::keyValueStore(container_.preferences, process_,
                                                          bundleIdentifier_.value_or("org.lorvane.Lorvane"), logSink_);
    }
    // In a sample or demo run the key-value store is still null at this point, so the factory is
    // made without one. It has to follow the block that may create the store, since the pointer is
    // read here and not later.
    userEnvironment.settings.makePreferenceSync = SyncedPreferences::factory(keyValueStore_.get(), *executor_);
    userEnvironment.errors = &state_;
    userEnvironment.logSink = logSink_;
    // The sync journal's times of changes come from the program's one clock, read on the store's
    // writer thread.
    userEnvironment.now = [clock = wallClock_] { return clock->now(); };
    // The rating outbox is written when a like is kept: off the main loop, not inside the click.
    userEnvironment.settingsWork = backgroundWork_;
    userEnvironment.executor = executor_;
    // A static function with nothing captured: the recorder itself is built much later, from this
    // very user data, and could not be called while a snapshot is being loaded.
    userEnvironment.repairHistoryArtwork = [](const UserSnapshot& loaded) {
        return ListeningRecorder::repairedHistoryArtwork(loaded);
    };
    // The sample run is tested first, so a run that is both sample and validation stays in memory
    // and creates no folder.
    const SettingsStore::Location settingsLocation =
        environment.sampleMode ? SettingsStore::Location::inMemory()
        : sandboxValidation    ? SettingsStore::Location::folder(validationStorageFolder(container_.applicationSupport))
                               : SettingsStore::Location::standardDefaults();
    // The environment is moved away here; anything still to be set on it belongs above this line.
    userData_ = std::make_unique<UserData>(settingsLocation, std::move(userEnvironment));

    // No value in place of the caches folder is what keeps a sample or validation run from writing
    // catalog files.
    catalog_ = std::make_unique<MusicCatalogService>(
        *music_.service, *music_.account, traffic_, *wallClock_, *executor_,
        noCacheFiles ? std::nullopt : std::optional(container_.caches), localeIdentifier, artworkSetup_.trust,
        backgroundWork_);
    // Set after construction, because the catalog takes these as fields. Both imports were made
    // with the same traffic object the catalog has, so the pacing chosen at the top of the
    // constructor applies to them together.
    catalog_->webSongImport = songImport_;
    catalog_->webPlaylistImport = playlistImport_;
    // The raw pointer is enough: the model owns the broker as well as the catalog that holds this
    // hook, and the broker already exists.
    catalog_->rememberNativeArtwork = [broker = artworkBroker_.get()](const platform::Artwork& artwork, const URL& url,
                                                                      const ResourceID& id) {
        broker->remember(artwork, url, id);
    };

    // A gateway from the environment replaces the real one and is moved out, so the environment's
    // field is empty afterwards. The real one needs the catalog, which is why this waits until the
    // catalog is built.
    discoveryGateway_ = environment.discoveryGateway
                            ? std::move(environment.discoveryGateway)
                            : std::make_unique<AppleDiscoveryCatalog>(*catalog_, *music_.client, *music_.account,
                                                                      localeIdentifier, *wallClock_);
    // The path is given even when no cache files are wanted; the first argument decides whether it
    // counts.
    discoveryCacheStore_ = std::make_unique<DiscoveryCacheStore>(noCacheFiles, container_.caches / "Lorvane");
    // Takes its traffic from the catalog instead of naming the member, so discovery and the
    // catalog cannot end up on two different ones.
    discoveries_ = std::make_unique<DiscoveryController>(*discoveryGateway_, *discoveryCacheStore_,
                                                         catalog_->traffic(), *wallClock_, *clock_, *executor_,
                                                         backgroundWork_);
    attribution_ = std::make_unique<TrackAttributionStore>(*executor_, *clock_);
    tasteUserData_ = std::make_unique<UserDataTasteUserData>(*userData_);
    taste_ = std::make_unique<Taste>(
        *tasteUserData_,
        [attribution = attribution_.get()](const ResourceID& id) -> std::optional<std::vector<MusicResource>> {
            // A song without an entry gives no value, which is not the same as an entry whose
            // artist list is empty: the first says nothing is known yet. The artists are copied
            // out, so a later change of the store does not reach into the result.
            const auto found = attribution->values().find(id);
            if (found == attribution->values().end()) return std::nullopt;
            return found->second.artists;
        },
        std::make_unique<AppleRatingGateway>(*music_.client, *music_.account), sandboxValidation, *executor_,
        *wallClock_, access(), state_);

    systemPlayer_ = std::make_unique<platform::SystemMusicPlayer>(*executor_, *clock_, *music_.service);
    playbackCatalog_ = std::make_unique<CatalogPlaybackCatalog>(*catalog_);
    playbackUserData_ = std::make_unique<UserDataPlaybackUserData>(*userData_);
    // The three storage choices travel together: the sample flag, a folder only in a validation
    // run, and the standard defaults for the ordinary case.
    sessionStore_ = std::make_unique<PlaybackSessionStore>(
        environment.sampleMode,
        sandboxValidation ? std::optional(QString::fromStdString(validationStorageFolder(container_.applicationSupport).string()))
                          : std::nullopt,
        standardDefaults_.get());
    // Saved sessions get work of their own, apart from the background work the other parts share.
    // With an executor from the environment it runs in place, so a caller that steps the executor
    // sees the write in the same turn.
    sessionWork_ = readsStoreOffMain_ ? std::unique_ptr<async::BackgroundWork>(std::make_unique<async::ThreadPoolWork>(1))
                                      : std::make_unique<async::InPlaceWork>();
    // Set before anyone else is handed the store, so no session can be written before the route
    // for writes is in place.
    sessionStore_->writeThrough(*sessionWork_, *executor_);
    savedSession_ = std::make_unique<SavedSession>(*sessionStore_, *clock_, *wallClock_, Log("Playback", logSink_));
    // The fields are references to members that are already built. The history diagnostics are
    // dropped here: the hook is filled with a function that does nothing.
    player_ = std::make_unique<MusicPlaybackController>(
        *playbackCatalog_, MusicPlaybackController::Environment{.executor = *executor_,
                                                                .clock = *clock_,
                                                                .wallClock = *wallClock_,
                                                                .player = *systemPlayer_,
                                                                .record = [](const PlaybackHistoryDiagnostic&) {}});
    recorder_ = std::make_unique<ListeningRecorder>(*playbackUserData_, *clock_, *wallClock_);
    // Playback is put together from parts built just above, and the taste, player and recorder it
    // holds are the very objects the model and the settings use. A part added to this list has to
    // be built before this statement.
    playback_ = std::make_unique<Playback>(Playback::Parts{.userData = *playbackUserData_,
                                                           .taste = *taste_,
                                                           .session = *savedSession_,
                                                           .player = *player_,
                                                           .recorder = *recorder_,
                                                           .executor = *executor_,
                                                           .wallClock = *wallClock_,
                                                           .access = access(),
                                                           .errors = state_,
                                                           .logSink = logSink_});
    remote_ = std::make_unique<RemoteControl>(*playback_);

    library_ = std::make_unique<Library>(*userData_, *catalog_,
                                         Library::Environment{.executor = *executor_,
                                                              .clock = *wallClock_,
                                                              .logSink = logSink_,
                                                              .artworkTrust = artworkSetup_.trust,
                                                              .artworkBroker = artworkBroker_.get(),
                                                              .access = access(),
                                                              .status = state_,
                                                              .work = backgroundWork_});

    // Navigation reaches the catalog, the user data, the library and playback through these four
    // adapters. Each wraps one finished sub-model, so they stand between those and the navigation
    // built from them.
    navigationCatalog_ = std::make_unique<CatalogNavigationCatalog>(*catalog_);
    navigationUserData_ = std::make_unique<UserDataNavigationUserData>(*userData_);
    navigationLibrary_ = std::make_unique<LibraryNavigationLibrary>(*library_);
    navigationPlayback_ = std::make_unique<PlaybackNavigationPlayback>(*playback_);
    navigation_ = std::make_unique<Navigation>(*navigationCatalog_, *navigationUserData_, *navigationLibrary_,
                                               *navigationPlayback_, access(), *executor_, *clock_, *wallClock_);
    // Explore reads its sections from the web API's pages, which either music form serves.
    catalog_->webAPI = music_.client.get();
    exploreReads_ = std::make_unique<CatalogExploreReads>(*catalog_);
    // Explore comes before search, which takes it as a part. The link back, from Explore opening
    // to the search being cleared, is a signal connected in wireSearchAndExplore.
    explore_ = std::make_unique<Explore>(*exploreReads_, *navigation_, *executor_, *clock_);
    searchAttribution_ = std::make_unique<CatalogSearchAttribution>(*attribution_, *catalog_);
    search_ = std::make_unique<Search>(*navigationCatalog_, *navigation_, *explore_, *searchAttribution_, access(),
                                       *executor_, *clock_);
    // Forwards the offset unchanged, so further pages of a search go through the same catalog call
    // as the first.
    search_->searchCatalog = [catalog = catalog_.get()](std::string term, std::int64_t offset) {
        return catalog->search(std::move(term), offset);
    };
    songSearch_ = std::make_unique<CatalogSongSearchCatalog>(*catalog_);
    collections_ = std::make_unique<Collections>(*userData_, *navigation_, songSearch_.get(), *wallClock_,
                                                 state_);
    statistics_ = std::make_unique<Statistics>(Statistics{.userData = *userData_});
    continuation_ = std::make_unique<Continuation>(*playback_, *playbackCatalog_, *executor_, *wallClock_);
    // Settings act on the player, taste, library, catalog and continuation, so they follow all
    // five. The library in turn asks for settings changes through a signal, which avoids a circle
    // in construction.
    settings_ = std::make_unique<SettingsActions>(
        SettingsActions::Parts{.userData = *userData_,
                               .player = *player_,
                               .taste = *taste_,
                               .library = *library_,
                               .catalog = *catalog_,
                               .continuation = *continuation_,
                               .state = state_,
                               .sandboxValidation = sandboxValidation});
    // Maintenance reaches across nearly every sub-model, caches and stores included, and is
    // therefore built after them all. A new sub-model that keeps data of its own needs a place in
    // this list to be reachable from here.
    maintenance_ = std::make_unique<DataMaintenance>(DataMaintenance::Parts{.state = state_,
                                                                            .userData = *userData_,
                                                                            .catalog = *catalog_,
                                                                            .attribution = *attribution_,
                                                                            .artwork = *artwork_,
                                                                            .artworkBroker = *artworkBroker_,
                                                                            .discoveries = *discoveries_,
                                                                            .discoveryCache = *discoveryCacheStore_,
                                                                            .taste = *taste_,
                                                                            .player = *player_,
                                                                            .playback = *playback_,
                                                                            .library = *library_,
                                                                            .navigation = *navigation_,
                                                                            .search = *search_,
                                                                            .explore = *explore_});

    // The wiring starts only once every sub-model exists, because these methods dereference parts
    // from all over the constructor: the first already connects user data to the library,
    // navigation and discovery. It also comes before the sample store is set, so signals raised by
    // that find their receivers connected.
    wireUserData();
    wireTaste();
    wirePlayback();
    wireLibrary();
    wireNavigation();
    wireSearchAndExplore();
    wireCollections();
    wireContinuation();
    wireDiscoveries();

    // Only a sample run becomes ready inside the constructor: the store is made here in memory,
    // the settings are loaded and the remote control is marked ready without a start sequence.
    if (environment.sampleMode) {
        sampleMode_ = true;
        started_ = true;
        // An exception leaving a constructor would end the model, so a store that fails to open
        // becomes an error on display, and the settings are still loaded and the remote still
        // marked ready.
        try {
            userData_->setStore(std::make_shared<LocalStore>(LocalStore::Location::inMemory(),
                                                             [] { return UUID::random(); }, Log("Storage", logSink_)));
        } catch (...) {
            state_.presentError(std::current_exception());
        }
        settings_->loadSettings();
        remote_->markReady();
    }
}

AppModel::~AppModel() {
    // The jobs under way end before any member goes: a job may read a model, a store or a cache
    // declared anywhere among the members. Later jobs run in their caller's turn.
    backgroundWork_->close();
    sessionWork_->close();
    // Waits for the pool the artwork pipeline was given. The pipeline is a member and would
    // otherwise be destroyed while its jobs are running.
    offMainPool_.waitForDone();
    subscriptionWatch_.cancel();
    subscriptionReread_.cancel();
    // The page goes before the playback that reads it.
    playback_->setPage(nullptr);
}

// The lambdas hold a QPointer and check it first, and the model is also the connection's context,
// so Qt drops the connections with it. The same pattern runs through the wiring methods below.
void AppModel::wireUserData() {
    const QPointer<AppModel> self(this);
    // One replaced snapshot is passed on in a fixed order: artist credits, the browse cache's
    // revisions, the preference index, then discovery. The revisions move before the index is
    // looked at, as both live in the same browse cache.
    connect(userData_.get(), &UserData::snapshotReplaced, this, [self](const UserSnapshot& old, const UserSnapshot& current) {
        if (!self) return;
        // Built off the main loop: the views go on with the credits of the library before until
        // these are swapped in, a moment later.
        if (!(old.library == current.library)) self->library_->rebuildArtistCredits(current.library);
        self->navigation_->list().browseCache().advanceRevisions(old, current);
        self->followPreferenceIndex(current);
        // `current` is the published object: discovery shares it rather than copying it.
        self->discoveries_->updateSnapshot(self->userData_->sharedSnapshot(), self->userData_->settings().importLibrary);
    });
    // Connected before any view: the songs listed from the credits are derived again before a view reads them.
    connect(library_.get(), &Library::artistCreditsChanged, this, [self] {
        if (self) self->navigation_->list().browseCache().advanceArtistCredits();
    });
    // A settings change brings no new snapshot, but discovery is also told whether the library is
    // imported. Sending the current snapshot again with the new flag is how switching that setting
    // reaches it.
    connect(userData_.get(), &UserData::settingsChanged, this, [self] {
        if (!self) return;
        self->discoveries_->updateSnapshot(self->userData_->sharedSnapshot(), self->userData_->settings().importLibrary);
    });
    connect(userData_.get(), &UserData::restoredFromCloud, this, [self](const UserSnapshot& snapshot) {
        if (self) self->navigation_->applyRestoredData(snapshot);
    });
}

void AppModel::wireTaste() {
    const QPointer<AppModel> self(this);
    // What a like and the song rows read of a new library is built off the main thread, not by
    // the first row painted after the import or the credits change it.
    connect(userData_.get(), &UserData::snapshotReplaced, this, [self](const UserSnapshot& old, const UserSnapshot& current) {
        // Items still shared with the old snapshot mean there is no new library to prepare for, so
        // a snapshot replaced for another reason stops here and spawns no task.
        if (!self || old.library.sharesItemsWith(current.library)) return;
        // Rows painted before the preparation's turn read the lookup already built, rather than
        // building one for the new library on the main loop beside the preparation's own.
        self->taste_->expectPreparation(true);
        // The task starts on a later turn, possibly after the model is gone.
        self->tasks_.spawn([self]() -> async::Task<void> {
            // Checked again inside the task. If the model has gone, the task ends without touching
            // taste or the background work.
            if (self) co_await self->taste_->prepare(*self->backgroundWork_);
        });
    });
    // Playback drops what the new preferences rule out as soon as they change, without the model
    // in between.
    connect(taste_.get(), &Taste::preferencesChanged, playback_.get(), &Playback::pruneAfterTasteChange);
}

void AppModel::wirePlayback() {
    const QPointer<AppModel> self(this);
    Playback& playback = *playback_;
    connect(&playback, &Playback::accessExplanationRequested, &state_, &AppState::explainAccess);
    // Playback borrows the page that navigation owns. The destructor sets it back to null, because
    // the members are destroyed one after another and playback must not look at a page that has
    // gone.
    playback.setPage(&navigation_->page());
    Continuation* continuation = continuation_.get();
    // The continuation learns of playback only through these four signals: what is playing, what
    // was chosen, going back, and a station about to start. It calls playback directly for the
    // other direction.
    connect(&playback, &Playback::observed, continuation, &Continuation::observe);
    connect(&playback, &Playback::choseForStation, continuation, &Continuation::choose);
    connect(&playback, &Playback::goingBack, continuation, &Continuation::rewind);
    connect(&playback, &Playback::stationStarting, continuation, &Continuation::stationWillStart);
    // The recorder asks the continuation for each track whether to leave it out of the history.
    // Both are looked up through the model at the time of the call, and the answer is false once
    // the model has gone.
    recorder_->ignores = [self](const Track& track) { return self && self->continuation_->ignores(track); };
}

void AppModel::wireNavigation() {
    const QPointer<AppModel> self(this);
    OpenPage& page = navigation_->page();
    // Turns a failed read into the reason a page shows. Rethrowing is the only way to get the type
    // back out of an exception_ptr: a standard exception is logged and sorted by its cause, and
    // one of another type comes out as unknown.
    page.failureReason = [self](std::exception_ptr error) {
        if (!self) return PageLoad::Reason(PageLoad::Reason::unknown);
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& failure) {
            logPageReadFailure(importLogger(self->logSink_), failure);
            // The second argument adds what the error alone cannot say: whether this account's
            // access lacks catalog playback at the moment of the failure.
            return PageLoad::Reason(pageLoadCause(failure),
                                    self->access().musicAccess() == MusicAccessState::catalogPlaybackUnavailable);
        } catch (...) {
        }
        return PageLoad::Reason(PageLoad::Reason::unknown);
    };
    page.isExploring = [self] { return self && self->explore_->isExploring(); };
    // An empty key stands for a model that has gone; otherwise the key is read afresh on each call
    // and follows Explore's state.
    page.exploreScope = [self] { return self ? self->explore_->stateKey() : std::string(); };

    Navigation& navigation = *navigation_;
    search_->connectNavigation();
    // Loading the home page asks for discoveries as well. The request may come without access or
    // in a sample run; refreshDiscoveries sorts those out itself, so the callers do not test for
    // them.
    connect(&navigation, &Navigation::loadingHome, this, &AppModel::refreshDiscoveries);
}

void AppModel::wireSearchAndExplore() {
    // The two do not stay open over each other: Explore announces that it is opening and the
    // search clears itself.
    connect(explore_.get(), &Explore::opening, search_.get(), &Search::clearForExplore);
    connect(catalog_.get(), &MusicCatalogService::generationChanged, explore_.get(),
            &Explore::catalogGenerationChanged);
}

void AppModel::wireCollections() {
    const QPointer<AppModel> self(this);
    // A changed artist pin can change what discovery should suggest, so it is asked again at once
    // and not on the next visit to the home page.
    collections_->didChangeArtistPin = [self] {
        if (self) self->refreshDiscoveries();
    };
}

void AppModel::wireContinuation() {
    const QPointer<AppModel> self(this);
    // Read from the settings on every call, so switching the option takes effect without wiring
    // anything again.
    continuation_->isEnabled = [self] { return self && self->userData_->settings().continuesWithStation; };
    connect(continuation_.get(), &Continuation::statusShown, this, [this](const std::string& text) {
        state_.setStatusMessage(text);
        const QPointer<AppModel> self(this);
        async::ContinuousClock* clock = clock_;
        // One wait per status line shown; each clears only its own text. An earlier wait keeps
        // running: stopping it would end it early, and a wait that ends early clears its text,
        // which is this same text when it was shown twice.
        tasks_.spawn([self, clock, text]() -> async::Task<void> {
            // A cancelled wait is treated like a finished one and falls through to the check
            // below, so a line does not stay up because its timer was stopped.
            try {
                co_await clock->sleep(std::chrono::seconds(6));
            } catch (const async::CancellationError&) {
            }
            // With "A" shown at 0 s and "B" at 3 s, the wait for "A" ends at 6 s, finds "B" and
            // leaves it; the wait for "B" ends at 9 s and clears it.
            if (self && self->state_.statusMessage() == text) self->state_.setStatusMessage(std::nullopt);
        });
    });
}

void AppModel::wireLibrary() {
    const QPointer<AppModel> self(this);
    Library& library = *library_;
    // The library asks for a changed setting instead of storing it, so the change takes the same
    // path through the settings actions as one made by the user.
    connect(&library, &Library::settingsChangeRequested, this,
            [this](const AppSettings& settings) { settings_->changeSettings(settings); });
    // The order counts: the place is remembered while the search and the current page are still
    // there, the search is left next, and only then do the library's songs open.
    connect(&library, &Library::libraryOpenRequested, this, [this] {
        navigation_->remember(true);
        navigation_->leaveSearch();
        navigation_->showBrowse(BrowseCollection::library, BrowseCategory::songs);
    });
    connect(&library, &Library::libraryReplaced, navigation_.get(), &Navigation::libraryReplaced);
    // The signal marks the end of an import, and refreshDiscoveries reads the user data's current
    // snapshot, so discovery then works from whatever the import left there.
    connect(&library, &Library::importEnded, this, &AppModel::refreshDiscoveries);
    connect(&library, &Library::didLearnPlaylistArtwork, this, &AppModel::applyLearnedPlaylistArtwork);
    library.accountPlaylists = [self]() -> async::Task<std::vector<MusicResource>> {
        // Thrown rather than returning an empty list, which the import could take for an account
        // without playlists.
        if (!self) throw async::CancellationError();
        co_return co_await self->catalog_->accountPlaylists();
    };
}

void AppModel::wireDiscoveries() {
    const QPointer<AppModel> self(this);
    // The choice is added to a copy of the current snapshot, and the copy is saved as a whole.
    // Without a model there is nothing to save into, so the caller gets a refusal and not a
    // success.
    discoveries_->saveChoice = [self](const DiscoveryChoice& choice) {
        if (!self) return SaveResult::refused();
        UserSnapshot snapshot = self->userData_->snapshot();
        snapshot.discoveryChoices = DiscoveryChoice::appending(choice, snapshot.discoveryChoices);
        // Published at once; a commit that fails later takes the choice back and reports itself.
        return self->userData_->saveSnapshot(std::move(snapshot), true);
    };
    // Discovery asks this before competing with what the user is waiting for: a library sync, a
    // track being prepared, a page loading, or the artist picker. One of them is enough. A model
    // that has gone counts as busy, which keeps discovery from starting work; the raw pointers are
    // used only after that test.
    discoveries_->foregroundBusy = [self, library = library_.get(), discoveries = discoveries_.get()] {
        if (!self) return true;
        if (library->isSyncing()) return true;
        if (self->player_->isPreparing()) return true;
        const PageLoad load = self->navigation_->page().load();
        if (load.isBusy()) return true;
        return discoveries->showsArtistPicker();
    };
}

void AppModel::followPreferenceIndex(const UserSnapshot& current) {
    // `follow` is called first on purpose: the index hears of each change, even while a build is
    // running. A true result means no build is needed; a running build picks up the newer list in
    // its own loop.
    if (navigation_->list().browseCache().preferenceIndex.follow(current.preferences) || buildsPreferenceIndex_) return;
    // Set before the task is spawned, not inside it. The task starts on a later turn, and a second
    // change arriving before then would otherwise start a second build.
    buildsPreferenceIndex_ = true;
    const QPointer<AppModel> self(this);
    tasks_.spawn([self]() -> async::Task<void> { co_await preferenceIndexBuild(self); });
}

// Wraps the rounds so that the flag is cleared on both ways out; left set, it would block every
// later build. The QPointer is taken by value because it must live in the coroutine's frame across
// the waits.
async::Task<void> AppModel::preferenceIndexBuild(QPointer<AppModel> self) {
    try {
        co_await preferenceIndexRounds(self);
    } catch (...) {
        // The pages build the index they read themselves; a later change starts again.
        if (self) self->buildsPreferenceIndex_ = false;
        throw;
    }
    if (self) self->buildsPreferenceIndex_ = false;
}

// Builds until the kept index matches the preferences now published. If list P1 is being built
// when P2 is published, the result for P1 is thrown away and the next round builds P2; a page that
// has built P2 itself ends the loop.
async::Task<void> AppModel::preferenceIndexRounds(QPointer<AppModel> self) {
    while (self && !self->navigation_->list().browseCache().preferenceIndex.holds(self->userData_->snapshot().preferences)) {
        // The job reads only the published snapshot, which no thread changes.
        const std::shared_ptr<const UserSnapshot> snapshot = self->userData_->sharedSnapshot();
        // The job owns a share of the snapshot, so the preferences it reads stay alive even if the
        // model publishes a new one or goes away meanwhile.
        auto job = [snapshot] { return KeptPreferenceIndex::build(snapshot->preferences); };
        auto built = co_await async::compute(*self->backgroundWork_, std::move(job));
        // The model may have been destroyed during the wait, so this test comes before anything is
        // reached through `self`. The index reference is taken after it for the same reason.
        if (!self) co_return;
        KeptPreferenceIndex& kept = self->navigation_->list().browseCache().preferenceIndex;
        // A page may have built it meanwhile; a newer list is built by the next round.
        if (!kept.holds(snapshot->preferences) && self->userData_->snapshot().preferences.sharesItemsWith(snapshot->preferences)) {
            kept.adopt(snapshot->preferences, std::move(built));
        }
    }
}

void AppModel::applyLearnedPlaylistArtwork(const PlaylistArtworkIndex& index) {
    UserSnapshot updated = index.applyToSnapshot(userData_->snapshot());
    // Nothing new to store, for instance when the same artwork was learned before: the pages are
    // told directly and no save is made.
    if (updated == userData_->snapshot()) {
        navigation_->applyPlaylistArtwork(index);
        return;
    }
    // The pages learn the artwork once the store keeps it: a refused save leaves them showing
    // what is stored.
    const SaveResult saved = userData_->saveSnapshot(std::move(updated), true);
    // The index is copied into the callback, since the reference belongs to the caller and the
    // save may settle after it has returned.
    saved.whenSettled([self = QPointer<AppModel>(this), index](bool durable) {
        if (durable && self) self->navigation_->applyPlaylistArtwork(index);
    });
}

void AppModel::refreshDiscoveries() {
    // The one gate for every caller: no discovery without access, in a sample run or in a
    // validation run. It stands before the snapshot is handed over, so in those cases discovery is
    // left untouched by this call.
    if (!access().isAuthorized() || access().isSampleMode() || executionProfile_ == LorvaneExecutionProfile::sandboxValidation) return;
    // The snapshot goes first, so that the load works from the present library and choices.
    discoveries_->updateSnapshot(userData_->sharedSnapshot(), userData_->settings().importLibrary);
    discoveries_->load();
}

// Two different searches share this name. A sample run looks through the pinned items by title, of
// any kind and without a limit; otherwise the catalog is asked and only artists are returned.
async::Task<std::vector<MusicResource>> AppModel::search(std::string term) {
    std::vector<MusicResource> found;
    if (access().isSampleMode()) {
        for (const PinnedResource& pin : userData_->snapshot().pins) {
            if (text::localizedStandardContains(pin.resource.title, term)) found.push_back(pin.resource);
        }
        co_return found;
    }
    // Asks from offset 0 only. Artists further down the catalog's results are not fetched, even
    // when fewer than ten are found.
    const CatalogResults results = co_await catalog_->search(std::move(term), 0);
    for (const MusicResource& resource : results.resources) {
        if (resource.id.kind != ResourceKind::artist) continue;
        found.push_back(resource);
        // Stops at ten artists in the catalog's own order: with 14 artists among 30 results, the
        // first ten are returned and the rest of the list is not looked at.
        if (found.size() == 10) break;
    }
    co_return found;
}

}  // namespace lorvane
