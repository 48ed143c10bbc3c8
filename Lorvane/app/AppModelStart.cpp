// The start sequence (storage check, store, settings, cloud sync, access, subscription watch) and
// the steps run when the window becomes active again and when the application quits.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "Lorvane/access/SubscriptionCapabilityUpdates.h"
#include "Lorvane/app/AppModel.h"
#include "Lorvane/app/ContainerBootstrap.h"
#include "Lorvane/app/WriteLeftovers.h"
#include "Lorvane/artwork/ArtworkDiagnostics.h"
#include "Lorvane/navigation/BrowseList.h"
#include "Lorvane/storage/AppleUserCloudGateway.h"
#include "LorvaneAsync/AsyncStream.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneAsyncQt/OffMain.h"
#include "LorvaneCore/model/KeptPreferenceIndex.h"
#include "Platform/cloud/CloudFolder.h"

namespace lorvane {

std::optional<std::filesystem::path> AppModel::storeFolder() const {
    if (executionProfile_ == LorvaneExecutionProfile::sandboxValidation) {
        return validationStorageFolder(container_.applicationSupport);
    }
    return std::nullopt;
}

async::Task<void> AppModel::start() { return startSequence(QPointer<AppModel>(this)); }

async::Task<void> AppModel::startSequence(QPointer<AppModel> self) {
    if (!self || self->started_) co_return;
    self->started_ = true;
    // The writes and uploads of this program begin with its start sequence, or moments before it
    // (within the leftover sweep's margin): a name older than this was left by an earlier run
    // killed midway.
    const Date startedAt = self->wallClock_->now();
    std::exception_ptr failure;
    self->userData_->setReadingStore(true);
    try {
        // The container's checks and the storage marker's flushes run on the background work; the
        // job owns what it reads.
        std::function<void()> preparation = [profile = self->executionProfile_, identifier = self->bundleIdentifier_,
                                             dataHome = self->dataHome_,
                                             applicationSupport = self->container_.applicationSupport] {
            if (profile == LorvaneExecutionProfile::standard) {
                ContainerBootstrap::prepare(identifier, dataHome);
            } else {
                prepareValidationStorage(profile, identifier, applicationSupport);
            }
        };
        co_await self->backgroundWork_->run(std::move(preparation));
        if (!self) co_return;
        // On the main loop the store is read and decoded on another thread, so the window stays
        // responsive however large the library; a given executor (a test's) reads it in place.
        // Read off the main loop, the library's first page comes first: the songs list shows it
        // while the rest is read.
        const std::size_t previewSongs = self->readsStoreOffMain_ ? std::size_t(BrowseList::pageStep) : 0;
        std::function<UserData::OpenedStore()> reader = self->userData_->storeReader(self->storeFolder(), previewSongs);
        std::optional<UserData::OpenedStore> opened;
        // The index the home songs and the favorites read is built with the store, so the first
        // page shown after it builds none on the main loop.
        std::shared_ptr<const TrackPreferenceIndex> preferenceIndex;
        if (self->readsStoreOffMain_) {
            auto readAndIndex = [reader = std::move(reader)] {
                UserData::OpenedStore store = reader();
                auto index = KeptPreferenceIndex::build(store.snapshot->preferences);
                return std::pair(std::move(store), std::move(index));
            };
            auto read = co_await async::offMain(&self->offMainPool_, std::move(readAndIndex));
            opened = std::move(read.first);
            preferenceIndex = std::move(read.second);
        } else {
            opened = reader();
        }
        if (!self) co_return;
        if (preferenceIndex) {
            self->navigation_->list().browseCache().preferenceIndex.adopt(opened->snapshot->preferences,
                                                                          std::move(preferenceIndex));
        }
        // The lookup the song rows read is built once, by the preparation started below.
        self->taste_->expectPreparation(true);
        self->userData_->adoptStore(std::move(*opened));
    } catch (const async::CancellationError&) {
        if (self) {
            self->taste_->expectPreparation(false);
            self->userData_->setReadingStore(false);
        }
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    AppModel& model = *self;
    if (failure) {
        model.userData_->setReadingStore(false);
        model.taste_->expectPreparation(false);
        model.state_.presentError(failure);
        model.remote_->markReady();
        co_return;
    }
    // What a like reads of the library is built now, off the main thread, not at the first like.
    // The task starts on a later turn, possibly after the model is gone.
    model.tasks_.spawn([self]() -> async::Task<void> {
        if (self) co_await self->taste_->prepare(*self->backgroundWork_);
    });
    const std::optional<std::filesystem::path> syncFolder = model.syncFolder();
    // Off the main loop: the walk reads every folder this program writes, the uploads' payload
    // files in the temporary folder among them.
    model.tasks_.spawn([self, syncFolder, startedAt]() -> async::Task<void> {
        if (!self) co_return;
        auto removed = std::make_shared<int>(0);
        // Named, not a temporary of the co_await: the job owns what it reads on its thread.
        std::function<void()> removal = [removed, container = self->container_, syncFolder, startedAt] {
            *removed = WriteLeftovers::removeAtStart(container, syncFolder, startedAt);
        };
        co_await self->backgroundWork_->run(std::move(removal));
        if (self && *removed > 0) {
            Log("Storage", self->logSink_).notice("Removed %{public}d names left by interrupted writes", *removed);
        }
    });
    // The artwork's inventory and native identities walk the whole library: on another thread,
    // in one job, so the first rows wait for neither.
    model.tasks_.spawn([self]() -> async::Task<void> {
        if (!self) co_return;
        std::shared_ptr<const UserSnapshot> read = self->userData_->sharedSnapshot();
        const std::uint64_t updatesBefore = self->artworkBroker_->identityUpdates();
        auto scan = [read, trust = self->artworkSetup_.trust] {
            return std::pair(ArtworkDiagnostics::inventoryOf(*read, trust), NativeArtworkBroker::identitiesOf(*read));
        };
        std::optional<std::pair<ArtworkDiagnostics::Inventory, NativeArtworkBroker::Identities>> scanned;
        if (self->readsStoreOffMain_) {
            scanned = co_await async::offMain(&self->offMainPool_, std::move(scan));
        } else {
            scanned = scan();
        }
        if (!self) co_return;
        ArtworkDiagnostics::logInventory(Log("Artwork", self->logSink_), scanned->first);
        self->artworkBroker_->adoptIdentities(std::move(scanned->second), updatesBefore);
    });
    if (model.bundleIdentifier_ && model.bundleIdentifier_->ends_with(".dev")) {
        NativeArtworkBroker* broker = model.artworkBroker_.get();
        UserData* userData = model.userData_.get();
        const std::string identifier = *model.bundleIdentifier_;
        model.tasks_.spawn([broker, userData, identifier]() -> async::Task<void> {
            co_await broker->auditSchemes(userData->snapshot(), identifier);
        });
    }
    model.settings_->loadSettings();
    model.playback_->restoreSavedQueue();

    std::shared_ptr<UserCloudGateway> gateway =
        makeUserCloudGateway(model.bundleIdentifier_, !syncFolder, syncFolder, model.container_.temporary,
                             model.backgroundWork_);
    if (gateway) model.startCloudSync(std::move(gateway));

    co_await accessRefresh(self);
    if (!self) co_return;
    self->remote_->markReady();
    self->startSubscriptionWatch();
    if (self->access().isAuthorized()) {
        Navigation* navigation = self->navigation_.get();
        co_await navigation->loadHome();
    }
}

std::optional<std::filesystem::path> AppModel::syncFolder() const {
    const bool noCloud = sampleMode_ || state_.access().isSampleMode() || isDemo() ||
                         executionProfile_ == LorvaneExecutionProfile::sandboxValidation ||
                         bundleIdentifier_ != AppleUserCloudGateway::releaseBundleIdentifier;
    if (noCloud) return std::nullopt;
    return platform::CloudFolder::configured(container_.preferences, process_);
}

void AppModel::startCloudSync(std::shared_ptr<UserCloudGateway> gateway) {
    userData_->attachCloud(std::move(gateway), *executor_, *clock_);
}

void AppModel::startSubscriptionWatch() {
    subscriptionWatch_.cancel();
    subscriptionWatch_ = async::spawn(*executor_, subscriptionWatch(QPointer<AppModel>(this)));
}

async::Task<void> AppModel::subscriptionWatch(QPointer<AppModel> self) {
    if (!self) co_return;
    async::AsyncStream<bool> updates = subscriptionCapabilityUpdates(*self->music_.account, *self->executor_);
    while (true) {
        std::optional<bool> value;
        try {
            value = co_await updates.next();
        } catch (const async::CancellationError&) {
            throw;
        } catch (...) {
            // The updates failed: the watch ends as the stream did.
            co_return;
        }
        if (!value) co_return;
        if (self) self->applySubscriptionUpdate(*value);
    }
}

void AppModel::activationSteps() {
    if (started_) {
        const QPointer<AppModel> self(this);
        async::spawn(*executor_, [self]() -> async::Task<void> {
            co_await accessRefresh(self);
            if (self) self->refreshDiscoveries();
        });
    }
    if (UserCloudCoordinator* cloud = userData_->cloud()) cloud->schedule();
}

void AppModel::terminationSteps() {
    recorder_->finish();
    playback_->saveSession(true);
    sessionStore_->flush();
    if (UserCloudCoordinator* cloud = userData_->cloud()) cloud->stop();
    // Everything published is on disk before the process ends, the recorder's last session too.
    userData_->waitForWrites();
    // The caches are only shortcuts: their writes get a short bound, and one given up lands only
    // when it was already putting its file in place (the file is whole either way).
    const auto deadline = std::chrono::steady_clock::now() + cacheWriteBound;
    catalog_->diskCache().closeWrites(deadline);
    discoveryCacheStore_->close(deadline);
}

}  // namespace lorvane
