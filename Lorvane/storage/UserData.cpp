// The user data's operations: the write path, opening the store, the settings operations and
// the handlers the sync coordinator calls back through.
#include "Lorvane/storage/UserData.h"

#include <algorithm>

#include <QCoreApplication>

#include "LorvaneAsync/LetGo.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneAsyncQt/QueuedCall.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/model/RatingOutbox.h"
#include "LorvaneCore/storage/SyncedChanges.h"
#include "Lorvane/storage/CoderError.h"
#include "Lorvane/storage/StoreFailureLog.h"
#include "Lorvane/storage/UserDataError.h"

namespace lorvane {

namespace {

// The kind of data of a refused write of the settings document.
constexpr std::string_view settingsData = "settings";

// A stored document that is not one this version can use: another version, an outbox over its
// bound, a size over its bound, or not a document at all. File-system failures are not among
// them; they may pass, and the document is left where it is.
bool isUnreadableDocument(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const json::DecodingError&) {
        return true;
    } catch (const SettingsStore::StoreError&) {
        return true;
    } catch (const CoderError&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

UserData::UserData(const SettingsStore::Location& settings, Environment environment, QObject* parent)
    : QObject(parent),
      applicationSupport_(std::move(environment.applicationSupport)),
      repairHistoryArtwork_(std::move(environment.repairHistoryArtwork)),
      makeDeviceID_(environment.makeDeviceID ? std::move(environment.makeDeviceID) : [] { return UUID::random(); }),
      now_(std::move(environment.now)),
      errors_(environment.errors),
      log_("Storage", std::move(environment.logSink)),
      settingsEnvelope_(SettingsEnvelope::firstRun(false)),
      writtenSettings_(settingsEnvelope_),
      settingsWork_(environment.settingsWork),
      executor_(environment.executor),
      writerDrive_(environment.writerDrive),
      settingsStore_(std::make_unique<SettingsStore>(settings, nullptr, std::move(environment.settings))) {}

UserData::~UserData() {
    if (cloud_) cloud_->stop();
    // No main loop hears a refusal from now on: one met by the write under way, or heard by
    // nobody yet, is taken back here, and the changes made after it are written without it. Nobody
    // is told and no result settles: whoever waits on them is going too.
    settingsStore_->close([this](const SettingsWriter::Refusal& refusal) -> std::optional<SettingsEnvelope> {
        catchUpWithSettingsWriter();
        const bool followed = std::any_of(settingsSaves_.begin(), settingsSaves_.end(),
                                          [&](const SettingsSave& save) { return save.sequence > refusal.sequence; });
        if (!followed) return std::nullopt;
        return settingsWithout(refusal.sequence);
    });
}

void UserData::setStore(std::shared_ptr<LocalStore> store) { startWriting(std::move(store), snapshot_); }

void UserData::startWriting(std::shared_ptr<LocalStore> store, std::shared_ptr<const UserSnapshot> durable) {
    // The saves queued on the old writer are committed to the old store before it goes, and each
    // is settled with the outcome it got there.
    if (writer_) {
        writer_->waitForQueue();
        writer_->deliverOutcomes();
    }
    for (const PendingSave& pending : pending_) settleAll(pending, false);
    pending_.clear();
    writer_.reset();
    store_ = std::move(store);
    durable_ = std::move(durable);
    durableGeneration_ = 0;
    publishedGeneration_ = 0;
    restoreWaiting_ = false;
    if (!store_) return;
    writer_ = std::make_shared<StoreWriter>(store_, writerDrive_);
    connect(writer_.get(), &StoreWriter::stored, this, &UserData::settleSave);
}

void UserData::letGo(std::shared_ptr<const UserSnapshot> snapshot) const {
    if (settingsWork_ != nullptr && executor_ != nullptr) async::letGo(QPointer<const UserData>(this), *settingsWork_, *executor_, std::move(snapshot));
}

void UserData::fail(std::exception_ptr error) const {
    if (errors_) errors_->presentError(std::move(error));
}

void UserData::refuse(std::string_view data, std::exception_ptr error) const {
    StoreFailureLog::logRefusedSave(log_, data, error);
    fail(std::move(error));
}

void UserData::refuseSettings(std::exception_ptr error, const FailureReport& report) const {
    if (!report) {
        refuse(settingsData, std::move(error));
        return;
    }
    // The caller that reports the failure in its own words still has it logged once.
    StoreFailureLog::logRefusedSave(log_, settingsData, error);
    report(std::move(error));
}

void UserData::publish(std::shared_ptr<const UserSnapshot> snapshot, bool changed) {
    ++publication_;
    const std::shared_ptr<const UserSnapshot> previous = std::exchange(snapshot_, std::move(snapshot));
    if (!changed) return;
    emit snapshotChanged();
    emit snapshotReplaced(*previous, *snapshot_);
}

void UserData::assignSnapshot(UserSnapshot snapshot) {
    if (snapshot == *snapshot_) {
        publish(snapshot_, false);
    } else {
        publish(std::make_shared<const UserSnapshot>(std::move(snapshot)), true);
    }
}

void UserData::assignSettings(const AppSettings& settings) {
    const bool changed = !(settings_ == settings);
    settings_ = settings;
    if (!changed) return;
    emit settingsChanged();
}

void UserData::setSettingsEnvelope(SettingsEnvelope envelope) {
    if (settingsEnvelope_ == envelope) return;
    settingsEnvelope_ = std::move(envelope);
    emit settingsEnvelopeChanged();
}

void UserData::assignSettingsLoaded(bool loaded) {
    if (settingsLoaded_ == loaded) return;
    settingsLoaded_ = loaded;
    emit settingsLoadedChanged();
}

void UserData::assignCloudState(UserCloudSyncState state) {
    if (cloudState_ == state) return;
    cloudState_ = state;
    emit cloudStateChanged();
}

SaveResult UserData::saveSnapshot(UserSnapshot snapshot, bool syncToCloud) {
    return save(std::move(snapshot), syncToCloud, {});
}

SaveResult UserData::saveMove(HandMove move) {
    auto [snapshot, moved] = std::move(move).take();
    return save(std::move(snapshot), true, std::move(moved));
}

SaveResult UserData::save(UserSnapshot snapshot, bool syncToCloud, MovedItems moved) {
    if (!writer_) {
        refuse(StoreFailureLog::changedData(*snapshot_, snapshot), std::make_exception_ptr(UserDataError::storageUnavailable()));
        return SaveResult::refused();
    }
    const bool synced = hasSyncedChanges(*snapshot_, snapshot);
    // The same data keeps the published object, which its holders then see unchanged.
    const bool changed = !(snapshot == *snapshot_);
    std::shared_ptr<const UserSnapshot> saved =
        changed ? std::make_shared<const UserSnapshot>(std::move(snapshot)) : snapshot_;
    const StoreWriter::Ticket ticket = writer_->enqueue(saved, publishedGeneration_, std::move(moved));
    SaveResult result;
    publish(saved, changed);
    pending_.push_back(PendingSave{ticket, std::move(saved), result, publication_, {}});
    // Asked at once: the sync pass reaches the store only after the queued saves are in.
    if (syncToCloud && synced && cloud_) cloud_->schedule();
    return result;
}

void UserData::settleAll(const PendingSave& pending, bool durable) {
    pending.result.settle(durable);
    for (const SaveResult& carried : pending.carried) carried.settle(durable);
}

void UserData::settleSave(quint64 ticket, std::exception_ptr error, std::shared_ptr<const UserSnapshot> stored,
                          quint64 generation) {
    if (pending_.empty() || pending_.front().ticket != ticket) return;
    PendingSave pending = std::move(pending_.front());
    pending_.erase(pending_.begin());
    if (!error) {
        // The store's snapshot before this save is often the last of a library an import replaced.
        letGo(std::exchange(durable_, std::move(stored)));
        durableGeneration_ = generation;
        // Taken in before the result settles: whoever waits for it reads what the store holds.
        takeInStored();
        settleAll(pending, true);
        return;
    }
    if (!pending_.empty()) {
        // A newer save is queued: it was made from a published snapshot that held this change, so
        // the change stands or falls with it. Its outcome answers this save too, and only its
        // failure reaches the user: a change the store ends up keeping is not reported as lost.
        PendingSave& newer = pending_.front();
        newer.carried.push_back(pending.result);
        newer.carried.insert(newer.carried.end(), pending.carried.begin(), pending.carried.end());
        return;
    }
    // What the store does not hold, the failed saves this one carried included.
    refuse(StoreFailureLog::changedData(durable_ ? *durable_ : UserSnapshot(), *pending.snapshot), error);
    // Only the unsaved change goes: a snapshot published since (sample data) stays, and a merge
    // stored meanwhile is taken in below.
    if (publication_ == pending.publication && durable_ && durableGeneration_ == publishedGeneration_ &&
        !restoreWaiting_) {
        const bool changed = !(*durable_ == *snapshot_);
        publish(durable_, changed);
    }
    takeInStored();
    settleAll(pending, false);
}

void UserData::takeInStored() {
    if (!pending_.empty() || !durable_) return;
    if (!restoreWaiting_ && durableGeneration_ == publishedGeneration_) return;
    const bool restored = std::exchange(restoreWaiting_, false);
    publishedGeneration_ = durableGeneration_;
    const bool changed = !(*durable_ == *snapshot_);
    publish(durable_, changed);
    if (restored) emit restoredFromCloud(*snapshot_);
}

void UserData::waitForWrites() {
    if (!writer_) return;
    writer_->waitForQueue();
    writer_->deliverOutcomes();
}

void UserData::catchUpWithWriter() {
    if (writer_) writer_->deliverOutcomes();
}

SaveResult UserData::resetStore() { return saveSnapshot(UserSnapshot(), true); }

void UserData::openStore(std::optional<std::filesystem::path> directory) { adoptStore(storeReader(std::move(directory))()); }

std::function<UserData::OpenedStore()> UserData::storeReader(std::optional<std::filesystem::path> directory,
                                                           std::size_t previewSongs) {
    LocalStore::Location location = directory ? LocalStore::Location::folder(std::move(*directory))
                                              : LocalStore::Location::inApplicationSupport(applicationSupport_);
    return [location = std::move(location), makeDeviceID = makeDeviceID_, now = now_, repair = repairHistoryArtwork_, log = log_,
            previewSongs, self = QPointer<UserData>(this)]() mutable {
        auto store = std::make_shared<LocalStore>(location, makeDeviceID, log, now);
        if (previewSongs > 0) {
            std::vector<Track> first = store->firstSongs(previewSongs);
            // Through the application object, which outlives the read: this object may go first.
            QCoreApplication* application = QCoreApplication::instance();
            if (!first.empty() && application != nullptr) {
                async::postQueuedCall(application, [self = std::move(self), first = std::move(first)]() mutable {
                    if (self) self->showReadingPreview(std::move(first));
                });
            }
        }
        // The store and this model share the loaded snapshot: neither copies it.
        std::shared_ptr<const UserSnapshot> loaded = store->loadShared();
        // Repaired where it was read, off the main loop at launch: the repair looks at every
        // song of the library. A snapshot with nothing to repair is not compared.
        std::optional<UserSnapshot> repaired = repair ? repair(*loaded) : std::nullopt;
        if (repaired && !(*repaired == *loaded)) {
            loaded = std::make_shared<const UserSnapshot>(std::move(*repaired));
            store->save(loaded);
        }
        return OpenedStore{std::move(store), std::move(loaded)};
    };
}

void UserData::adoptStore(OpenedStore opened) {
    std::shared_ptr<LocalStore> store = std::move(opened.store);
    std::shared_ptr<const UserSnapshot> loaded = std::move(opened.snapshot);
    const bool changed = !(*loaded == *snapshot_);
    startWriting(std::move(store), loaded);
    publish(std::move(loaded), changed);
    setReadingStore(false);
}

void UserData::setReadingStore(bool reading) {
    if (readingStore_ == reading) return;
    readingStore_ = reading;
    const bool hadPreview = !readingPreview_.empty();
    if (!reading) std::vector<Track>().swap(readingPreview_);
    emit readingStoreChanged();
    if (hadPreview && !reading) emit readingPreviewChanged();
}

void UserData::showReadingPreview(std::vector<Track> songs) {
    if (!readingStore_ || (songs.empty() && readingPreview_.empty())) return;
    readingPreview_ = std::move(songs);
    emit readingPreviewChanged();
}

SettingsEnvelope UserData::loadReadableSettings(bool firstRunImportLibrary) {
    try {
        return settingsStore_->load(firstRunImportLibrary);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!isUnreadableDocument(error)) throw;
        // Reported once: the document no longer stands where the next load looks.
        settingsStore_->setAsideStoredDocument();
        fail(error);
    }
    return settingsStore_->load(firstRunImportLibrary);
}

void UserData::loadSettings(bool clearRatingSync) {
    const bool importLibrary = snapshot_->librarySyncedAt.has_value();
    setSettingsEnvelope(loadReadableSettings(importLibrary));
    markSettingsWritten();
    assignSettings(settingsEnvelope_.settings);
    if (clearRatingSync) {
        AppSettings settings = settings_;
        settings.syncLikes = false;
        assignSettings(settings);
        settings.syncDislikes = false;
        assignSettings(settings);
        settings.contributesToListeningHistory = false;
        assignSettings(settings);
        SettingsEnvelope envelope = settingsEnvelope_;
        envelope.settings = settings_;
        envelope.outbox.clear();
        setSettingsEnvelope(std::move(envelope));
    }
    assignSettingsLoaded(true);
    QPointer<UserData> weak(this);
    settingsStore_->onBackgroundChange = [weak](AppBackground background) {
        if (weak) weak->applySyncedBackground(background);
    };
}

void UserData::saveSettingsEnvelope(const SettingsEnvelope& envelope, bool publishBackground) {
    const SaveResult written = writeSettingsEnvelope(envelope);
    if (!publishBackground || written.wasRefused()) return;
    QPointer<UserData> weak(this);
    written.whenSettled([weak, background = envelope.settings.background](bool durable) {
        if (durable && weak) weak->settingsStore_->publishBackground(background);
    });
}

void UserData::markSettingsWritten() { writtenSettings_ = settingsEnvelope_; }

SaveResult UserData::writeSettingsEnvelope(SettingsEnvelope envelope, FailureReport report) {
    SettingsWriter::Staged staged;
    try {
        staged = settingsStore_->stage(envelope);
    } catch (...) {
        refuseSettings(std::current_exception(), report);
        return SaveResult::refused();
    }
    SettingsChange change(settingsEnvelope_, envelope);
    stagedSettings_.insert_or_assign(staged.sequence, envelope);
    setSettingsEnvelope(envelope);
    assignSettings(envelope.settings);
    SaveResult result;
    const std::uint64_t id = ++lastSettingsSave_;
    settingsSaves_.push_back(SettingsSave{id, staged.sequence, std::move(change), std::move(report), result});
    runSettingsWrite(std::move(staged.write), {id});
    return result;
}

void UserData::runSettingsWrite(std::function<void()> write, std::vector<std::uint64_t> ids) {
    if (settingsWork_ && executor_) {
        std::vector<SaveResult> results;
        for (const SettingsSave& save : settingsSaves_) {
            if (std::find(ids.begin(), ids.end(), save.id) != ids.end()) results.push_back(save.result);
        }
        async::spawn(*executor_, writeSettingsOffMain(QPointer<UserData>(this), *settingsWork_, std::move(write),
                                                      std::move(ids), std::move(results)));
        return;
    }
    std::exception_ptr error;
    try {
        write();
    } catch (...) {
        error = std::current_exception();
    }
    settleSettingsWrite(ids, error);
}

async::Task<void> UserData::writeSettingsOffMain(QPointer<UserData> self, async::BackgroundWork& work,
                                                 std::function<void()> write, std::vector<std::uint64_t> ids,
                                                 std::vector<SaveResult> results) {
    std::exception_ptr error;
    try {
        // The user data went before this task began, and its work may have gone with it: the
        // write is answered here, and finds its document written or refused as the settings went.
        if (self) {
            co_await work.run(std::move(write));
        } else {
            write();
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (self) {
        self->settleSettingsWrite(ids, error);
    } else {
        for (const SaveResult& result : results) result.settle(!error);
    }
}

void UserData::catchUpWithSettingsWriter() {
    const std::uint64_t written = settingsStore_->writtenSequence();
    if (written <= writtenSequence_) return;
    writtenSequence_ = written;
    if (const auto found = stagedSettings_.find(written); found != stagedSettings_.end()) {
        writtenSettings_ = found->second;
    }
    stagedSettings_.erase(stagedSettings_.begin(), stagedSettings_.upper_bound(written));
}

void UserData::settleSettingsWrite(const std::vector<std::uint64_t>& ids, std::exception_ptr error) {
    catchUpWithSettingsWriter();
    // Whichever write tells of a refusal first takes it back, for every save it touched.
    if (error) {
        if (const std::optional<SettingsWriter::Refusal> refusal = settingsStore_->takeBackRefusal()) {
            takeBackSettings(*refusal);
        }
    }
    std::vector<std::uint64_t> left;
    std::vector<SaveResult> settled;
    for (auto save = settingsSaves_.begin(); save != settingsSaves_.end();) {
        if (std::find(ids.begin(), ids.end(), save->id) == ids.end()) {
            ++save;
        } else if (error) {
            left.push_back(save->id);
            ++save;
        } else {
            settled.push_back(save->result);
            save = settingsSaves_.erase(save);
        }
    }
    for (const SaveResult& result : settled) result.settle(true);
    if (left.empty()) return;
    bool held = false;
    try {
        std::rethrow_exception(error);
    } catch (const SettingsWriter::Held&) {
        held = true;
    } catch (...) {
    }
    if (held) {
        restageSettings(std::move(left));
        return;
    }
    // Refused, yet not by a refusal still held: taken back alone.
    auto save = std::find_if(settingsSaves_.begin(), settingsSaves_.end(),
                             [&](const SettingsSave& save) { return save.id == left.front(); });
    takeBackSettings(SettingsWriter::Refusal{save->sequence, error});
}

void UserData::takeBackSettings(const SettingsWriter::Refusal& refusal) {
    if (std::none_of(settingsSaves_.begin(), settingsSaves_.end(),
                     [&](const SettingsSave& save) { return save.sequence <= refusal.sequence; })) {
        return;
    }
    const SettingsEnvelope shown = settingsWithout(refusal.sequence);
    std::vector<SettingsSave> refused;
    std::vector<SettingsSave> kept;
    for (SettingsSave& save : settingsSaves_) {
        (save.sequence <= refusal.sequence ? refused : kept).push_back(std::move(save));
    }
    settingsSaves_ = std::move(kept);
    setSettingsEnvelope(shown);
    assignSettings(shown.settings);
    // The saves after the refused ones are put down in one document without them; their own
    // writes, held until now, answer with it.
    if (!settingsSaves_.empty()) {
        try {
            const SettingsWriter::Staged staged = settingsStore_->stage(shown);
            stagedSettings_.insert_or_assign(staged.sequence, shown);
        } catch (...) {
            // The published document was staged before, piece by piece; held writes answer the saves.
        }
    }
    bool toldSink = false;
    for (const SettingsSave& save : refused) {
        if (save.report || !toldSink) refuseSettings(refusal.error, save.report);
        toldSink = toldSink || !save.report;
    }
    for (const SettingsSave& save : refused) save.result.settle(false);
}

SettingsEnvelope UserData::settingsWithout(std::uint64_t refused) const {
    // What the document holds, with the changes of the saves after the refused ones on it: a field
    // a refused save changed shows that, and any other field stays as published.
    SettingsEnvelope keeping = writtenSettings_;
    for (const SettingsSave& save : settingsSaves_) {
        if (save.sequence > refused) keeping = save.change.appliedTo(std::move(keeping));
    }
    SettingsEnvelope shown = settingsEnvelope_;
    for (const SettingsSave& save : settingsSaves_) {
        if (save.sequence <= refused) shown = save.change.takenBack(std::move(shown), keeping);
    }
    // A rating switch taken back off takes back the pending writes it let in meanwhile, as
    // switching it off does: none is left to stop the delivery or to be sent once it is on again.
    shown.outbox = RatingOutbox::permitted(shown.outbox, shown.settings);
    return shown;
}

void UserData::restageSettings(std::vector<std::uint64_t> ids) {
    SettingsWriter::Staged staged;
    try {
        staged = settingsStore_->stage(settingsEnvelope_);
    } catch (...) {
        const auto save = std::find_if(settingsSaves_.begin(), settingsSaves_.end(),
                                       [&](const SettingsSave& save) { return save.id == ids.front(); });
        takeBackSettings(SettingsWriter::Refusal{save->sequence, std::current_exception()});
        return;
    }
    stagedSettings_.insert_or_assign(staged.sequence, settingsEnvelope_);
    runSettingsWrite(std::move(staged.write), std::move(ids));
}

void UserData::applySyncedBackground(AppBackground background) {
    SettingsEnvelope copy = settingsEnvelope_;
    copy.settings.background = background;
    writeSettingsEnvelope(std::move(copy));
}

SaveResult UserData::resetSettings() {
    SettingsEnvelope envelope = SettingsEnvelope::firstRun(false);
    envelope.settings.background = settings_.background;
    return writeSettingsEnvelope(std::move(envelope));
}

void UserData::restoreFromCloud(std::shared_ptr<const UserSnapshot> stored, StoreWriter::Generation generation) {
    // The saves committed before the merge are told first, so that none of them counts as newer
    // than what it restores.
    catchUpWithWriter();
    // A save already reported of this generation or a later one was committed after the merge,
    // carried over onto it: it holds the merge and its own change.
    if (!durable_ || durableGeneration_ < generation) {
        durable_ = std::move(stored);
        durableGeneration_ = generation;
    }
    // Saves still queued were made from the snapshot shown before the merge; published now, the
    // merge would hide their changes until the next one. What the store holds once they are in
    // (the merge with their changes carried over) is published then.
    restoreWaiting_ = true;
    takeInStored();
}

UserCloudCoordinator::Restore UserData::applyCloudRestore() {
    QPointer<UserData> weak(this);
    return [weak](std::shared_ptr<const UserSnapshot> snapshot, StoreWriter::Generation generation) {
        if (weak) weak->restoreFromCloud(std::move(snapshot), generation);
    };
}

std::function<void(UserCloudSyncState)> UserData::applyCloudState() {
    QPointer<UserData> weak(this);
    return [weak](UserCloudSyncState state) {
        if (weak) weak->assignCloudState(state);
    };
}

void UserData::attachCloud(std::shared_ptr<UserCloudGateway> gateway, async::Executor& executor,
                           async::ContinuousClock& clock) {
    if (!writer_ || !gateway) return;
    cloud_ = std::make_shared<UserCloudCoordinator>(writer_, std::move(gateway), applyCloudRestore(), applyCloudState(),
                                                    executor, clock, log_);
    cloud_->schedule();
}

}  // namespace lorvane
