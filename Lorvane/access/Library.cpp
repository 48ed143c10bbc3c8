// The library import task and its outcome, the import markers in the settings envelope, and the
// import card's dismissal.
#include "Lorvane/access/Library.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include <QCoreApplication>

#include "Lorvane/access/LibraryText.h"
#include "Lorvane/artwork/NativeArtworkBroker.h"
#include "Lorvane/catalog/MusicCatalogService.h"
#include "Lorvane/storage/UserData.h"
#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneAsync/LetGo.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/access/AccessFailure.h"
#include "LorvaneCore/access/AccessFailureLog.h"
#include "LorvaneCore/library/LibraryImportPresentation.h"
#include "LorvaneCore/library/LibraryImportStage.h"
#include "LorvaneCore/library/LibraryImportTotals.h"
#include "LorvaneCore/model/TrackIdentityReconcile.h"

namespace lorvane {

Library::Library(UserData& userData, MusicCatalogService& catalog, Environment environment, QObject* parent)
    : QObject(parent),
      userData_(userData),
      catalog_(catalog),
      executor_(environment.executor),
      clock_(environment.clock),
      importLog_(importLogger(environment.logSink)),
      playlistArtworkLog_("PlaylistArtwork", environment.logSink),
      artistsLog_("LibraryArtists", environment.logSink),
      artworkTrust_(std::move(environment.artworkTrust)),
      artworkBroker_(environment.artworkBroker),
      access_(environment.access),
      status_(environment.status),
      work_(environment.work ? *environment.work : inPlace_) {}

void Library::rebuildArtistCredits(SharedList<Track> tracks) {
    creditsWanted_ = std::move(tracks);
    if (buildsCredits_) return;
    buildsCredits_ = true;
    async::spawn(executor_, artistCreditsBuild(QPointer<Library>(this)));
}

async::Task<void> Library::artistCreditsBuild(QPointer<Library> self) {
    while (self && self->creditsWanted_) {
        const SharedList<Track> tracks = std::move(*self->creditsWanted_);
        self->creditsWanted_.reset();
        // The credits built, and whether they equal those shown.
        std::optional<std::pair<std::shared_ptr<const LibraryArtistCredits>, bool>> built;
        try {
            // Reads only values no thread changes: the shared list and the credits shown, which
            // only this build replaces.
            // The job alone holds the credits shown besides this library, and goes on the work's
            // thread: those credits may be the last of a library an import replaced.
            auto job = [tracks, shown = self->artistCredits_] {
                auto credits = std::make_shared<const LibraryArtistCredits>(tracks);
                const bool same = *credits == *shown;
                return std::pair(std::move(credits), same);
            };
            built = co_await async::compute(self->work_, std::move(job));
        } catch (const async::CancellationError&) {
            // The program is ending: nothing to show, nothing to report.
            if (self) self->buildsCredits_ = false;
            co_return;
        } catch (...) {
            // Nothing is swapped in: the credits shown stay whole, those of an older library.
            if (self) self->artistsLog_.error("Library artist credits could not be built.");
        }
        if (!self) co_return;
        // A newer library is waiting: these credits would be out of date the moment they showed.
        if (built && !self->creditsWanted_) {
            // Equal credits replace those shown too, unannounced: the views see nothing new, and the
            // credits shown would otherwise keep the library they were read from (the one an import
            // replaced) resident beside the published one.
            std::shared_ptr<const LibraryArtistCredits> replaced = std::exchange(self->artistCredits_, std::move(built->first));
            if (!built->second) emit self->artistCreditsChanged();
            async::letGo(self, self->work_, self->executor_, std::move(replaced));
        }
    }
    if (self) self->buildsCredits_ = false;
}

Library::~Library() { syncTask_.cancel(); }

void Library::setImportStatus(LibraryImportStatus status) {
    if (importStatus_ == status) return;
    importStatus_ = std::move(status);
    emit importStatusChanged();
}

void Library::setIsSyncing(bool syncing) {
    if (isSyncing_ == syncing) return;
    isSyncing_ = syncing;
    emit isSyncingChanged();
}

bool Library::hasImportedLibrary() const {
    // A first import's card stays the running one until its library is on disk, then turns into
    // the finished one in place: it never goes away in between.
    if (importStatus_.isRunning() && importedBeforeRun_) return *importedBeforeRun_;
    return userData_.snapshot().librarySyncedAt.has_value();
}

bool Library::importsLibrary() const { return userData_.settings().importLibrary; }

void Library::startImport() {
    if (!access_.isAuthorized() || !userData_.settingsLoaded() || isSyncing_ || access_.isSampleMode()) return;
    if (!importsLibrary()) {
        AppSettings settings = userData_.settings();
        settings.importLibrary = true;
        emit settingsChangeRequested(settings);
    }
    if (!importsLibrary()) return;
    async::spawn(executor_, sync());
}

async::Task<void> Library::sync() { return syncTask(QPointer<Library>(this)); }

async::Task<void> Library::syncTask(QPointer<Library> self) {
    if (!self) co_return;
    if (!self->access_.isAuthorized() || self->isSyncing_ || self->syncTask_ || !self->importsLibrary()) co_return;
    const std::uint64_t taskID = ++self->lastSyncTaskID_;
    self->syncTaskID_ = taskID;
    self->syncTask_ = async::spawn(self->executor_, syncBody(self, taskID));
    const async::TaskHandle<void> task = self->syncTask_;
    co_await task.value();
    if (self && self->syncTaskID_ == taskID) {
        self->syncTask_ = {};
        self->syncTaskID_ = 0;
    }
}

async::Task<void> Library::syncBody(QPointer<Library> self, std::uint64_t taskID) {
    co_await runImport(self);
    // A task that is still the library's own has ended: whatever generation it ran under, no
    // import runs any more (a task outdated by a new authorization leaves its status untouched).
    if (self && self->syncTaskID_ == taskID) {
        self->setIsSyncing(false);
        self->endRunningImport();
    }
}

async::Task<void> Library::runImport(QPointer<Library> self) {
    if (!self) co_return;
    const UUID generation = self->access_.authorizationGeneration();
    const bool repeatImport = self->hasImportedLibrary();
    const Date startedAt = self->clock_.now();
    self->setIsSyncing(true);
    self->status_.setStatusMessage(std::nullopt);
    self->importedBeforeRun_ = repeatImport;
    self->setImportStatus(LibraryImportStatus::running(LibraryImportRun(startedAt)));
    SettingsEnvelope marked = self->userData_.settingsEnvelope();
    marked.libraryImportStartedAt = startedAt;
    self->saveImportMarkers(marked);
    self->importLog_.notice("Import started, repeat=%{bool,public}d", repeatImport);

    std::optional<CatalogResults> results;
    bool cancelled = false;
    std::exception_ptr failure;
    try {
        const MusicCatalogService::ImportProgress progress = [self, generation](const LibraryImportUpdate& update) {
            if (self) self->applyImportProgress(update, generation);
        };
        // The import reads the library it replaces while it runs: shared, not copied.
        SharedList<Track> previous = self->userData_.snapshot().library;
        results = co_await self->catalog_.importLibrary(std::move(previous), progress);
        async::checkCancellation();
    } catch (const async::CancellationError&) {
        results.reset();
        cancelled = true;
    } catch (...) {
        results.reset();
        failure = std::current_exception();
    }
    if (!self) co_return;
    Library& library = *self;
    if (library.access_.authorizationGeneration() != generation) co_return;

    if (results && library.importsLibrary()) {
        const LibraryImportTotals totals(results->tracks, results->resources);
        // The imported lists are wrapped once, not copied: each snapshot built from them shares them.
        ImportedLibrary imported{std::move(results->tracks), std::move(results->resources)};
        results.reset();
        const Date syncedAt = library.clock_.now();
        // Built in its own statement: GCC 12 destroys a temporary written inside a co_await twice.
        SnapshotChange replacing = [imported = std::move(imported), syncedAt](const UserSnapshot& base) {
            return std::optional(importedSnapshot(base, imported, syncedAt));
        };
        std::optional<UserSnapshot> replaced = co_await fromCurrentSnapshot(self, std::move(replacing));
        if (!self || library.access_.authorizationGeneration() != generation) co_return;
        const SaveResult saved = library.userData_.saveSnapshot(std::move(*replaced), true);
        // The import counts as done once its library is on disk.
        const bool durable = co_await saved.durable();
        if (!self || library.access_.authorizationGeneration() != generation) co_return;
        if (durable) {
            if (library.artworkBroker_) library.artworkBroker_->updateIdentities(library.userData_.snapshot());
            library.status_.setStatusMessage(LibraryText::libraryUpdated(totals));
            emit library.libraryReplaced();
            library.importLog_.notice(
                "Import finished: songs=%{public}ld albums=%{public}ld artists=%{public}ld playlists=%{public}ld",
                totals.songs, totals.albums, totals.artists, totals.playlists);
            library.setImportStatus(LibraryImportStatus::completed(totals));
        } else {
            library.importLog_.error("Import failed: phase=saving, the read finished but the save did not");
            library.setImportStatus(LibraryImportStatus::failed(repeatImport, LibraryImportFailureCause::unknown));
        }
    } else if (results || cancelled || async::isCancelled() || !library.importsLibrary()) {
        library.setImportStatus(LibraryImportStatus::interrupted());
    } else {
        const std::optional<LibraryImportRun> run = library.importStatus_.run();
        const std::string phase = importFailurePhase(run ? std::optional(run->stage) : std::nullopt);
        bool ordinary = true;
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            logImportFailure(library.importLog_, phase, error);
            ordinary = isOrdinaryFailure(error);
        } catch (...) {
            logImportFailure(library.importLog_, phase, std::runtime_error("unknown failure"));
        }
        library.status_.setStatusMessage(LibraryText::couldNotImport());
        library.setImportStatus(LibraryImportStatus::failed(
            repeatImport, ordinary ? LibraryImportFailureCause::unknown : LibraryImportFailureCause::appleRequest));
    }
    library.clearImportMarker();
    library.finishImport(generation);
}

UserSnapshot Library::importedSnapshot(const UserSnapshot& base, const ImportedLibrary& imported, Date syncedAt) {
    UserSnapshot snapshot = base;
    // An import that brings back the very songs stored keeps the stored list: the library before
    // and after are then one list in memory, and whatever follows the library (the store's
    // writer, the credits, the indexes) sees it unchanged without looking at its songs.
    if (!(snapshot.library == imported.tracks)) snapshot.library = imported.tracks;
    if (!(snapshot.libraryResources == imported.resources)) snapshot.libraryResources = imported.resources;
    snapshot.librarySyncedAt = syncedAt;
    return TrackIdentityReconcile::reconcile(snapshot);
}

async::Task<std::optional<UserSnapshot>> Library::fromCurrentSnapshot(QPointer<Library> self, SnapshotChange change) {
    // Saves that keep coming while the work runs get a last round in place, where none can come between.
    constexpr int roundsAway = 3;
    for (int round = 0; self; ++round) {
        const std::shared_ptr<const UserSnapshot> base = self->userData_.sharedSnapshot();
        if (round == roundsAway) co_return change(*base);
        auto job = [base, change] { return change(*base); };
        std::optional<UserSnapshot> changed = co_await async::compute(self->work_, std::move(job));
        // The snapshot published meanwhile (a like) is kept: the change runs again from it.
        if (self && self->userData_.sharedSnapshot() == base) co_return changed;
    }
    co_return std::nullopt;
}

void Library::applyImportProgress(const LibraryImportUpdate& update, const UUID& generation) {
    if (access_.authorizationGeneration() != generation) return;
    LibraryImportStatus next = importStatus_.applying(update);
    // A large library's pages arrive many times a second and the window redraws for each change it
    // hears of: within a stage it hears at most every tenth of a second, while the status always
    // holds the latest count for whoever reads it.
    constexpr double progressInterval = 0.1;
    const std::optional<LibraryImportRun> before = importStatus_.run();
    const std::optional<LibraryImportRun> after = next.run();
    const Date now = clock_.now();
    const bool sameStage = before && after && before->stage == after->stage;
    if (sameStage && progressToldAt_) {
        const double since = now.timeIntervalSince(*progressToldAt_);
        if (since >= 0 && since < progressInterval) {
            importStatus_ = std::move(next);
            return;
        }
    }
    progressToldAt_ = now;
    setImportStatus(std::move(next));
}

void Library::finishImport(const UUID& generation) {
    if (access_.authorizationGeneration() != generation) return;
    setIsSyncing(false);
    emit importEnded();
}

void Library::saveImportMarkers(const SettingsEnvelope& envelope) {
    if (!userData_.settingsLoaded()) return;
    // Written off the main loop in the settings' one order; a refusal only loses the marker, which
    // the import does not wait for, so it is logged and not shown.
    userData_.writeSettingsEnvelope(envelope, [log = importLog_](std::exception_ptr refusal) {
        try {
            std::rethrow_exception(refusal);
        } catch (const Error& error) {
            log.error("Import markers not saved: domain=%{public}s code=%{public}ld", error.domain(), error.code());
        } catch (const std::exception& error) {
            log.error("Import markers not saved: domain=%{public}s code=%{public}ld", std::string_view(typeid(error).name()), 1);
        }
    });
}

void Library::clearImportMarker() {
    SettingsEnvelope envelope = userData_.settingsEnvelope();
    envelope.libraryImportStartedAt.reset();
    saveImportMarkers(envelope);
}

void Library::cancelSync() {
    syncTask_.cancel();
    syncTask_ = {};
    syncTaskID_ = 0;
    setIsSyncing(false);
    endRunningImport();
}

void Library::endRunningImport() {
    if (!importStatus_.isRunning()) return;
    setImportStatus(LibraryImportStatus::idle());
    clearImportMarker();
}

void Library::dismissImportCard() {
    if (importStatus_.isRunning()) return;
    SettingsEnvelope envelope = userData_.settingsEnvelope();
    if (LibraryImportPresentation::card(importStatus_, hasImportedLibrary(), envelope.importWelcomeDismissed) ==
        LibraryImportCard::firstAccess) {
        envelope.listeningHistoryNoticeDismissed = true;
    }
    setImportStatus(LibraryImportStatus::idle());
    envelope.importWelcomeDismissed = true;
    envelope.libraryImportStartedAt.reset();
    saveImportMarkers(envelope);
}

}  // namespace lorvane
