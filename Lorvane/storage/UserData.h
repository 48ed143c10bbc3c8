// UserData: the user's data while the application runs (the snapshot, the settings and the state
// of the iCloud sync) and its one write path: every change of the snapshot is published through
// saveSnapshot at once, committed by the store's writer thread, and handed to the sync once durable.
#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <QObject>
#include <QPointer>

#include "LorvaneAsync/BackgroundWork.h"
#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneCore/foundation/Log.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/AppSettings.h"
#include "LorvaneCore/model/UserSnapshot.h"
#include "LorvaneCore/storage/HandMove.h"
#include "LorvaneCore/storage/SettingsChange.h"
#include "LorvaneCore/storage/SettingsEnvelope.h"
#include "Lorvane/storage/ErrorSink.h"
#include "Lorvane/storage/LocalStore.h"
#include "Lorvane/storage/SaveResult.h"
#include "Lorvane/storage/SettingsStore.h"
#include "Lorvane/storage/StoreWriter.h"
#include "Lorvane/storage/UserCloudCoordinator.h"
#include "Lorvane/storage/UserCloudGateway.h"
#include "Lorvane/storage/UserCloudSyncState.h"

namespace lorvane {

class UserData final : public QObject {
    Q_OBJECT
public:
    struct Environment {
        // Where the store's default folder lives.
        std::filesystem::path applicationSupport;
        SettingsStore::Environment settings;
        // The listening recorder's repair of history artwork, run on every opened snapshot: the
        // repaired snapshot, or nothing when there was nothing to repair (also when absent).
        std::function<std::optional<UserSnapshot>(const UserSnapshot&)> repairHistoryArtwork;
        // Device identifiers of new journals; random when absent.
        std::function<UUID()> makeDeviceID;
        // The time of each change the sync journal records, which settles rival changes that the
        // counters cannot order; the system's clock when absent.
        std::function<Date()> now;
        // Where failures of saves and of the settings document go; outlives the object. Without
        // one they are dropped (models and tests that do not look at them).
        ErrorSink* errors = nullptr;
        // Where each refused save is written once, with its kind of data and its error, and the
        // store's own lines; without one they are dropped.
        std::shared_ptr<LogSink> logSink = nullptr;
        // Where writeSettingsEnvelope writes the settings file, resuming on `executor`; without
        // both it writes in the call.
        async::BackgroundWork* settingsWork = nullptr;
        async::Executor* executor = nullptr;
        // Who runs the store's writer: its own thread, or a test that steps it by hand.
        StoreWriter::Drive writerDrive = StoreWriter::Drive::ownThread;
    };

    // `settings` is where the settings document lives; the store is opened later by openStore.
    UserData(const SettingsStore::Location& settings, Environment environment, QObject* parent = nullptr);
    ~UserData() override;

    const UserSnapshot& snapshot() const { return *snapshot_; }
    // The published snapshot as one shared object, never null: the same pointer until another
    // snapshot is published, and the store's last known snapshot once it was loaded or saved.
    const std::shared_ptr<const UserSnapshot>& sharedSnapshot() const { return snapshot_; }
    const AppSettings& settings() const { return settings_; }
    const SettingsEnvelope& settingsEnvelope() const { return settingsEnvelope_; }
    bool settingsLoaded() const { return settingsLoaded_; }
    UserCloudSyncState cloudState() const { return cloudState_; }
    // The opened store. Its writer thread writes it: read it only after waitForWrites, or
    // through the writer.
    LocalStore* store() const { return store_.get(); }
    StoreWriter* writer() const { return writer_.get(); }
    SettingsStore& settingsStore() { return *settingsStore_; }
    UserCloudCoordinator* cloud() const { return cloud_.get(); }

    // Sample mode puts an in-memory store in place directly.
    void setStore(std::shared_ptr<LocalStore> store);
    // Whether the start is reading the store: until it ends (with the store adopted or failing)
    // the lists are not the user's, and the pages that show them say that they are loading.
    bool isReadingStore() const { return readingStore_; }
    void setReadingStore(bool reading);
    // The library's first songs while the start reads the rest of the store, else none. They are
    // not the user's library, only the first rows of its list: a list may paint them, and nothing
    // may act on them, count them or take them for the library.
    const std::vector<Track>& readingPreview() const { return readingPreview_; }
    // Keeps `songs` as the preview while the store is being read; dropped when the read is not
    // (any more) going on, and let go when it ends.
    void showReadingPreview(std::vector<Track> songs);

    // A store opened on disk with its snapshot loaded, not yet this object's.
    struct OpenedStore {
        std::shared_ptr<LocalStore> store;
        std::shared_ptr<const UserSnapshot> snapshot;
    };
    // Opens the store on disk, loads and repairs its snapshot, and publishes it. Throws; on
    // failure the store and the snapshot stay as they were.
    void openStore(std::optional<std::filesystem::path> directory);
    // The same in two halves, so that the reading and decoding may run on another thread: the
    // reader touches nothing of this object (it may outlive it), repairs what it read and throws
    // as openStore does; adoptStore, on this object's thread, publishes it. With `previewSongs`,
    // the reader first reads that many of the library's first songs and posts them to this
    // object's thread for showReadingPreview, then reads the whole store.
    std::function<OpenedStore()> storeReader(std::optional<std::filesystem::path> directory,
                                             std::size_t previewSongs = 0);
    void adoptStore(OpenedStore opened);
    // The one write path. Publishes `snapshot` at once and queues its commit; the result settles
    // true once the commit is durable. A failed commit is reported to the error sink, settles
    // false, and puts back the last durable snapshot unless another one was published since. A
    // failed commit followed by a newer queued save settles with that save instead: the newer one
    // holds its change. Without a store the result is refused at once, with the error reported,
    // and nothing changes. A save made while a sync's merge is out (or before its result is taken
    // in) is carried over onto what the merge stored, and once no save is queued the store's
    // snapshot, the merge with every such change, is published.
    // Taken by value so a caller that hands over its copy saves no second one. A list it reorders
    // is not a move: the journal takes no item of it for moved (see HandMove).
    SaveResult saveSnapshot(UserSnapshot snapshot, bool syncToCloud);
    // A move by hand, saved as saveSnapshot saves its snapshot, with sync on, and the journal and
    // any carrying over of the save told which item the user moved.
    SaveResult saveMove(HandMove move);
    // Blocks until every queued save has been committed, then settles their results. At quit, so
    // that what was published is on disk before the process ends.
    void waitForWrites();
    // Empties the store through the one write path: the empty snapshot is published at once and
    // its commit (every row goes, the journal records the deletions) runs on the writer's thread
    // after the queued saves, settling and failing as any save does.
    SaveResult resetStore();
    // A stored settings document that cannot be read as one is reported to the error sink once,
    // set aside beside itself and replaced by the first-run settings; other failures throw.
    void loadSettings(bool clearRatingSync);
    // writeSettingsEnvelope, publishing the background to the other machines once it is written.
    void saveSettingsEnvelope(const SettingsEnvelope& envelope, bool publishBackground);
    // Every save of the settings document comes this way. Publishes `envelope` at once and writes
    // the settings document off the main loop; the result settles true once the document is
    // written. A document the settings store refuses is reported and refused at once, and nothing
    // changes. A write that fails takes back every change the refused document held, field by
    // field, from what is published (the later saves' own changes stay, and are written again
    // without it). Each refused save is logged once and reported to its `report`, the caller's own
    // words for it (nothing for one that tells the user otherwise); those without one reach the
    // error sink, once for one refusal.
    using FailureReport = std::function<void(std::exception_ptr)>;
    SaveResult writeSettingsEnvelope(SettingsEnvelope envelope, FailureReport report = {});
    // What the settings document holds as far as this thread knows.
    const SettingsEnvelope& writtenSettingsEnvelope() const { return writtenSettings_; }
    void applySyncedBackground(AppBackground background);
    // The first-run settings with the background kept, written as writeSettingsEnvelope writes.
    SaveResult resetSettings();
    // Publishes what the cloud sync's merge stored (the store's own object, of the writer's
    // `generation`). Saves still queued were made from the snapshot before it: the writer carries
    // them over onto it, and what the store then holds is published once they are all in.
    void restoreFromCloud(std::shared_ptr<const UserSnapshot> stored, StoreWriter::Generation generation);
    // Handlers for the coordinator that hold this object weakly.
    UserCloudCoordinator::Restore applyCloudRestore();
    std::function<void(UserCloudSyncState)> applyCloudState();
    // Publishes without saving; a snapshot equal to the published one keeps the published object.
    void assignSnapshot(UserSnapshot snapshot);
    // Stores the envelope as the current one without saving it and without touching `settings`.
    void setSettingsEnvelope(SettingsEnvelope envelope);

    // With a store and a gateway: builds the coordinator over them, keeps it and schedules a
    // first sync. Without either, nothing is attached and the state stays notConfigured.
    void attachCloud(std::shared_ptr<UserCloudGateway> gateway, async::Executor& executor, async::ContinuousClock& clock);

signals:
    // After another snapshot was published (never for an equal one); `snapshotReplaced` follows
    // with the previous and the new one, for the models that look at what changed.
    void snapshotChanged();
    void snapshotReplaced(const UserSnapshot& previous, const UserSnapshot& current);
    // After a snapshot merged from the cloud was published.
    void restoredFromCloud(const UserSnapshot& snapshot);
    void settingsChanged();
    void settingsEnvelopeChanged();
    void settingsLoadedChanged();
    void cloudStateChanged();
    void readingStoreChanged();
    void readingPreviewChanged();

private:
    // saveSnapshot's work; `moved` is empty but for a HandMove's save.
    SaveResult save(UserSnapshot snapshot, bool syncToCloud, MovedItems moved);
    void fail(std::exception_ptr error) const;
    // Writes the refused save of `data` to the log and reports its error.
    void refuse(std::string_view data, std::exception_ptr error) const;
    // The same for the settings document, reported to `report` when given.
    void refuseSettings(std::exception_ptr error, const FailureReport& report) const;
    // Runs a staged write, off the main loop when there is work for it, and answers the saves `ids`.
    void runSettingsWrite(std::function<void()> write, std::vector<std::uint64_t> ids);
    // Frees a snapshot nobody else holds on the background work, where there is one.
    void letGo(std::shared_ptr<const UserSnapshot> snapshot) const;
    static async::Task<void> writeSettingsOffMain(QPointer<UserData> self, async::BackgroundWork& work,
                                                  std::function<void()> write, std::vector<std::uint64_t> ids,
                                                  std::vector<SaveResult> results);
    void settleSettingsWrite(const std::vector<std::uint64_t>& ids, std::exception_ptr error);
    // Takes the saves the refused document held back out of what is published, reports them, and
    // stages what is left for the saves after them.
    void takeBackSettings(const SettingsWriter::Refusal& refusal);
    // The published envelope without the changes of the saves up to the `refused` document, the
    // later saves' changes kept on what the document holds.
    SettingsEnvelope settingsWithout(std::uint64_t refused) const;
    // Stages the published envelope again for the saves `ids`, held by a refusal now taken back.
    void restageSettings(std::vector<std::uint64_t> ids);
    // Takes in what the writer has written since.
    void catchUpWithSettingsWriter();
    // The envelope published now is also what the document holds.
    void markSettingsWritten();
    void assignSettings(const AppSettings& settings);
    void assignCloudState(UserCloudSyncState state);
    void assignSettingsLoaded(bool loaded);
    SettingsEnvelope loadReadableSettings(bool firstRunImportLibrary);
    // Makes `snapshot` (not null) the published one; `changed` says whether it differs from the
    // one before, which the caller already knows.
    void publish(std::shared_ptr<const UserSnapshot> snapshot, bool changed);
    // Puts a writer on `store` and takes `durable` as what its rows hold.
    void startWriting(std::shared_ptr<LocalStore> store, std::shared_ptr<const UserSnapshot> durable);
    // The writer's report on one queued save, in queue order.
    void settleSave(quint64 ticket, std::exception_ptr error, std::shared_ptr<const UserSnapshot> stored,
                    quint64 generation);
    // Once no save is queued: publishes what the store holds when it is of a newer generation than
    // the published snapshot (saves carried over onto a merge), or when a restore waits for it.
    void takeInStored();
    // Settles the save's result and those of the failed saves it carries.
    struct PendingSave;
    static void settleAll(const PendingSave& pending, bool durable);
    // Delivers the outcomes of commits that already ended, so `durable_` is current.
    void catchUpWithWriter();

    // A save whose commit has not been reported yet.
    struct PendingSave {
        StoreWriter::Ticket ticket;
        std::shared_ptr<const UserSnapshot> snapshot;
        SaveResult result;
        // The publication that showed it; a later one means a newer snapshot replaced it.
        std::uint64_t publication;
        // Results of older saves that failed while this one, holding their change, was queued.
        std::vector<SaveResult> carried;
    };

    std::filesystem::path applicationSupport_;
    std::function<std::optional<UserSnapshot>(const UserSnapshot&)> repairHistoryArtwork_;
    std::function<UUID()> makeDeviceID_;
    std::function<Date()> now_;
    ErrorSink* errors_;
    Log log_;
    // Shared with the store's lastSnapshot and with the models that read it, never copied for them.
    std::shared_ptr<const UserSnapshot> snapshot_ = std::make_shared<const UserSnapshot>();
    AppSettings settings_;
    SettingsEnvelope settingsEnvelope_;
    SettingsEnvelope writtenSettings_;
    // A settings save whose write has not answered yet, and the document that holds its change.
    struct SettingsSave {
        std::uint64_t id;
        std::uint64_t sequence;
        SettingsChange change;
        FailureReport report;
        SaveResult result;
    };
    // In the order they were made.
    std::vector<SettingsSave> settingsSaves_;
    std::uint64_t lastSettingsSave_ = 0;
    // The documents staged and not known written yet, by their place in the writer's order.
    std::map<std::uint64_t, SettingsEnvelope> stagedSettings_;
    std::uint64_t writtenSequence_ = 0;
    async::BackgroundWork* settingsWork_;
    async::Executor* executor_;
    StoreWriter::Drive writerDrive_;
    bool settingsLoaded_ = false;
    bool readingStore_ = false;
    std::vector<Track> readingPreview_;
    UserCloudSyncState cloudState_ = UserCloudSyncState::notConfigured;
    std::shared_ptr<LocalStore> store_;
    // Declared after the store: it ends (committing what is queued) before the store closes.
    std::shared_ptr<StoreWriter> writer_;
    // What the store's rows hold as far as this thread knows: the last save reported durable, or
    // the merge stored after it; and the writer's generation of each.
    std::shared_ptr<const UserSnapshot> durable_;
    StoreWriter::Generation durableGeneration_ = 0;
    // The generation the published snapshot was made in; every save is queued as made in it.
    StoreWriter::Generation publishedGeneration_ = 0;
    // A merge's result waits for the saves queued before it was taken in.
    bool restoreWaiting_ = false;
    std::vector<PendingSave> pending_;
    // Counts every publication of a snapshot.
    std::uint64_t publication_ = 0;
    std::unique_ptr<SettingsStore> settingsStore_;
    std::shared_ptr<UserCloudCoordinator> cloud_;
};

}  // namespace lorvane
