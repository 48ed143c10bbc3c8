// Library: imports the user's Apple Music library into the user snapshot and holds the state the
// import screens show; between imports it refreshes the account playlists and the artist credits.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>

#include "LorvaneAsync/BackgroundWork.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsync/TaskHandle.h"
#include "Lorvane/access/AccessState.h"
#include "LorvaneCore/artwork/ArtworkTrust.h"
#include "LorvaneCore/catalog/CatalogResults.h"
#include "LorvaneCore/foundation/Log.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "LorvaneCore/library/LibraryArtistCredits.h"
#include "LorvaneCore/library/LibraryImportStatus.h"
#include "LorvaneCore/library/LibraryImportUpdate.h"
#include "LorvaneCore/library/PlaylistArtworkIndex.h"
#include "LorvaneCore/model/AppSettings.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/UserSnapshot.h"
#include "LorvaneCore/storage/SettingsEnvelope.h"
#include "Lorvane/storage/SaveResult.h"
#include "Lorvane/storage/StatusLine.h"

namespace lorvane {

class MusicCatalogService;
class NativeArtworkBroker;
class UserData;

class Library final : public QObject {
    Q_OBJECT
public:
    struct Environment {
        async::Executor& executor;
        const WallClock& clock;
        std::shared_ptr<LogSink> logSink;
        // Which artwork URLs may be stored and shown.
        ArtworkTrust artworkTrust;
        // The shared broker, told the identities of a newly stored library; none in tests.
        NativeArtworkBroker* artworkBroker = nullptr;
        // Outlives the library: nothing is imported or refreshed without authorization.
        const AccessState& access;
        // Outlives the library: the import's totals and the artist refresh's progress.
        StatusLine& status;
        // Where the import's merge and the credits' merge run, off the main loop; in place when
        // none is given. Outlives the library.
        async::BackgroundWork* work = nullptr;
    };

    Library(UserData& userData, MusicCatalogService& catalog, Environment environment, QObject* parent = nullptr);
    ~Library() override;

    // The account's library playlists from the web API; a read that is not possible throws.
    std::function<async::Task<std::vector<MusicResource>>()> accountPlaylists;

    const LibraryImportStatus& importStatus() const { return importStatus_; }
    void setImportStatus(LibraryImportStatus status);
    bool isSyncing() const { return isSyncing_; }
    void setIsSyncing(bool syncing);
    bool hasSyncTask() const { return static_cast<bool>(syncTask_); }
    // The credits of the library last built: until the credits of a newly published library
    // are swapped in, those of the library before stay, whole and consistent with themselves.
    const LibraryArtistCredits& artistCredits() const { return *artistCredits_; }
    // Builds the credits of tracks through the background work and swaps them in. One build runs
    // at a time; a list given while one runs replaces any list still waiting, and the build of a
    // list that a newer one has replaced is dropped, so the credits never go back to an older library.
    void rebuildArtistCredits(SharedList<Track> tracks);
    // Whether an import has finished: while one runs, whether one had finished before it began
    // (the library it brings is shown before it is on disk, and the run is done only then).
    bool hasImportedLibrary() const;

    void startImport();
    // Runs one import unless one runs; returns when it has ended.
    async::Task<void> sync();
    void cancelSync();
    // Cancels the running sync task only; the import then ends by its own cancellation handling.
    void cancelSyncTask() { syncTask_.cancel(); }
    void dismissImportCard();
    // Shows the imported songs (the import card's action).
    void openLibrary() { emit libraryOpenRequested(); }

    async::Task<void> refreshAccountPlaylists();
    async::Task<void> refreshArtistRelationships();
    MusicResource withStoredArtwork(const MusicResource& resource) const;
    void learnPlaylistArtwork(const std::vector<MusicResource>& resources);

signals:
    void importStatusChanged();
    void isSyncingChanged();
    // An import stored a new library in place of the old one.
    void libraryReplaced();
    // An import ended, whatever its outcome.
    void importEnded();
    void artistCreditsChanged();
    // Starting an import turns the import on first: the settings with importLibrary set.
    void settingsChangeRequested(const AppSettings& settings);
    void libraryOpenRequested();
    // Artwork found for playlists the store keeps, to be saved and shown.
    void didLearnPlaylistArtwork(const PlaylistArtworkIndex& index);

private:
    static async::Task<void> syncTask(QPointer<Library> self);
    static async::Task<void> syncBody(QPointer<Library> self, std::uint64_t taskID);
    static async::Task<void> runImport(QPointer<Library> self);
    static async::Task<void> accountPlaylistsRefresh(QPointer<Library> self);
    static async::Task<void> artistRelationshipsRefresh(QPointer<Library> self);
    static async::Task<void> artistCreditsBuild(QPointer<Library> self);

    void applyImportProgress(const LibraryImportUpdate& update, const UUID& generation);
    void finishImport(const UUID& generation);
    void saveImportMarkers(const SettingsEnvelope& envelope);
    void clearImportMarker();
    void endRunningImport();
    // The save of the account playlists, when one was asked for; their artwork is learnt once it
    // is durable.
    static async::Task<std::optional<SaveResult>> applyAccountPlaylists(QPointer<Library> self,
                                                                        std::vector<MusicResource> resources);
    // Whether the artist refresh may run now (and go on after a wait).
    bool refreshesArtists() const;
    // What an import read, held as the snapshot's own lists so that snapshots share them.
    struct ImportedLibrary {
        SharedList<Track> tracks;
        SharedList<MusicResource> resources;
    };
    // The stored snapshot `base` with the imported library in place of its own, synced at
    // `syncedAt`, and every track's identity reconciled.
    static UserSnapshot importedSnapshot(const UserSnapshot& base, const ImportedLibrary& imported, Date syncedAt);
    // `base` with the identified credits merged in and the artist index rebuilt from them (told
    // to log); nothing when that changes nothing.
    static std::optional<UserSnapshot> creditedSnapshot(const UserSnapshot& base, const std::vector<Track>& identified,
                                                        const ArtworkTrust& trust, const Log& log);
    // What change(base) answers, computed by the background work from the published snapshot,
    // and again from a newer one when a save (a like) replaced it meanwhile.
    using SnapshotChange = std::function<std::optional<UserSnapshot>(const UserSnapshot& base)>;
    static async::Task<std::optional<UserSnapshot>> fromCurrentSnapshot(QPointer<Library> self, SnapshotChange change);
    bool importsLibrary() const;

    UserData& userData_;
    MusicCatalogService& catalog_;
    async::Executor& executor_;
    const WallClock& clock_;
    Log importLog_;
    Log playlistArtworkLog_;
    Log artistsLog_;
    ArtworkTrust artworkTrust_;
    NativeArtworkBroker* artworkBroker_;
    const AccessState& access_;
    StatusLine& status_;
    async::InPlaceWork inPlace_;
    async::BackgroundWork& work_;

    LibraryImportStatus importStatus_;
    // Whether an import had finished when the running one began; none before the first run.
    std::optional<bool> importedBeforeRun_;
    // When the window last heard of the running import's progress.
    std::optional<Date> progressToldAt_;
    bool isSyncing_ = false;
    async::TaskHandle<void> syncTask_;
    // Tells the running sync task apart from a later one; 0 when none is current.
    std::uint64_t syncTaskID_ = 0;
    std::uint64_t lastSyncTaskID_ = 0;
    // Shared with the build under way, which compares its credits with these away from the main loop.
    std::shared_ptr<const LibraryArtistCredits> artistCredits_ = std::make_shared<const LibraryArtistCredits>();
    // The library whose credits are to be built next; none once the build has taken it.
    std::optional<SharedList<Track>> creditsWanted_;
    bool buildsCredits_ = false;
};

}  // namespace lorvane
