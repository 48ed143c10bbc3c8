// UserData: the user's data while the application runs (the snapshot, the settings and the state
// of the iCloud sync) and its one write path: every change of the snapshot is saved through
// saveSnapshot to the local store, published, and handed to the sync when synced data changed.
#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>

#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/AppSettings.h"
#include "LorvaneCore/model/UserSnapshot.h"
#include "LorvaneCore/storage/SettingsEnvelope.h"
#include "Lorvane/storage/ErrorSink.h"
#include "Lorvane/storage/LocalStore.h"
#include "Lorvane/storage/SettingsStore.h"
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
        // Where failures of saves and of the settings document go; outlives the object. Without
        // one they are dropped (models and tests that do not look at them).
        ErrorSink* errors = nullptr;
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
    LocalStore* store() const { return store_.get(); }
    SettingsStore& settingsStore() { return *settingsStore_; }
    UserCloudCoordinator* cloud() const { return cloud_.get(); }

    // Sample mode puts an in-memory store in place directly.
    void setStore(std::shared_ptr<LocalStore> store) { store_ = std::move(store); }

    // Run after the snapshot or the settings changed (never for an equal one), the snapshot's
    // with the previous and the new one.
    std::function<void(const UserSnapshot&, const UserSnapshot&)> didChange = [](const UserSnapshot&, const UserSnapshot&) {};
    std::function<void()> didChangeSettings = [] {};
    std::function<void(const UserSnapshot&)> didRestoreFromCloud = [](const UserSnapshot&) {};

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
    // as openStore does; adoptStore, on this object's thread, publishes it.
    std::function<OpenedStore()> storeReader(std::optional<std::filesystem::path> directory) const;
    void adoptStore(OpenedStore opened);
    // The one write path: false (and a reported error) when there is no store or the store refuses.
    // Taken by value so a caller that hands over its copy saves no second one.
    bool saveSnapshot(UserSnapshot snapshot, bool syncToCloud);
    // A stored settings document that cannot be read as one is reported to the error sink once,
    // set aside beside itself and replaced by the first-run settings; other failures throw.
    void loadSettings(bool clearRatingSync);
    void saveSettingsEnvelope(const SettingsEnvelope& envelope, bool publishBackground);
    void applySyncedBackground(AppBackground background);
    void resetSettings();
    void resetSnapshot();
    void restoreFromCloud(const UserSnapshot& snapshot);
    // Handlers for the coordinator that hold this object weakly.
    std::function<void(const UserSnapshot&)> applyCloudRestore();
    std::function<void(UserCloudSyncState)> applyCloudState();
    // Publishes without saving; a snapshot equal to the published one keeps the published object.
    void assignSnapshot(UserSnapshot snapshot);
    // Stores the envelope as the current one without saving it and without touching `settings`.
    void setSettingsEnvelope(SettingsEnvelope envelope);

    // With a store and a gateway: builds the coordinator over them, keeps it and schedules a
    // first sync. Without either, nothing is attached and the state stays notConfigured.
    void attachCloud(std::shared_ptr<UserCloudGateway> gateway, async::Executor& executor, async::ContinuousClock& clock);

signals:
    void snapshotChanged();
    void settingsChanged();
    void settingsEnvelopeChanged();
    void settingsLoadedChanged();
    void cloudStateChanged();

private:
    void fail(std::exception_ptr error) const;
    void assignSettings(const AppSettings& settings);
    void assignCloudState(UserCloudSyncState state);
    void assignSettingsLoaded(bool loaded);
    SettingsEnvelope loadReadableSettings(bool firstRunImportLibrary);
    // Makes `snapshot` (not null) the published one; `changed` says whether it differs from the
    // one before, which the caller already knows.
    void publish(std::shared_ptr<const UserSnapshot> snapshot, bool changed);

    std::filesystem::path applicationSupport_;
    std::function<std::optional<UserSnapshot>(const UserSnapshot&)> repairHistoryArtwork_;
    std::function<UUID()> makeDeviceID_;
    ErrorSink* errors_;
    // Shared with the store's lastSnapshot and with the models that read it, never copied for them.
    std::shared_ptr<const UserSnapshot> snapshot_ = std::make_shared<const UserSnapshot>();
    AppSettings settings_;
    SettingsEnvelope settingsEnvelope_;
    bool settingsLoaded_ = false;
    UserCloudSyncState cloudState_ = UserCloudSyncState::notConfigured;
    std::shared_ptr<LocalStore> store_;
    std::unique_ptr<SettingsStore> settingsStore_;
    std::shared_ptr<UserCloudCoordinator> cloud_;
};

}  // namespace lorvane
