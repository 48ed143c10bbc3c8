// Load, save by difference inside one transaction, the journal in the metadata row, and reset.
#include "Lorvane/storage/LocalStore.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <new>
#include <thread>

#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/JsonStream.h"
#include "Platform/SystemWallClock.h"
#include "Lorvane/storage/AreaRowWriter.h"
#include "Lorvane/storage/CoderError.h"
#include "Lorvane/storage/ExactLoad.h"
#include "Lorvane/storage/LorvaneStoreSchema.h"
#include "Lorvane/storage/StoreContext.h"
#include "Lorvane/storage/StoreFailureLog.h"
#include "Lorvane/storage/StreamedLoad.h"
#include "Platform/AtomicFile.h"

namespace lorvane {

namespace fs = std::filesystem;
using platform::sqlite::Database;

std::string LocalStore::StoreError::description() const {
    if (case_ == Case::unsupportedVersion) return "This database requires a different version of Lorvane.";
    return "The local database contains conflicting records.";
}

struct LocalStore::Metadata {
    StoreContext::MetadataRow row;
};

namespace {

Database openDatabase(const LocalStore::Location& location) {
    if (!location.folderPath()) return Database::openInMemory();
    const fs::path& folder = *location.folderPath();
    // Flushed into its parent as it is made: a power cut right after a first start keeps it.
    platform::AtomicFile::createFolders(folder);
    Database database = Database::openFile(folder / LocalStore::fileName);
    // A commit is on disk before save returns; a crash at any moment leaves the last commit.
    database.execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;");
    // Room for the journal's pages and the rows a save reads: a save that rewrites a few blocks
    // of the journal walks its page chain, which must not come from the file every time.
    database.execute("PRAGMA cache_size = -32768;");
    return database;
}

UserSnapshot emptySnapshot() {
    UserSnapshot snapshot;
    snapshot.schemaVersion = UserSnapshot::currentSchemaVersion;
    return snapshot;
}

// A record of a journal read only for its version: nothing of it is kept.
struct UnreadRecord {};

}  // namespace

}  // namespace lorvane

template <>
struct lorvane::json::Coding<lorvane::UnreadRecord> {
    static lorvane::UnreadRecord decode(const Json&) { return {}; }
};

namespace lorvane {

namespace {

// The version of a journal text's replica when it is later than the one this program writes (a
// newer program wrote it); none for a text that is no journal or of a version read here.
std::optional<std::int64_t> newerJournalVersion(std::string_view text) {
    try {
        json::StreamedDocument document;
        document.streamArray<UnreadRecord>({"replica", "records"});
        document.parse(text);
        const json::Json* replica = json::find(document.tree(), "replica");
        if (replica == nullptr) return std::nullopt;
        const auto version = json::optional<std::int64_t>(*replica, "schemaVersion");
        if (version && *version > UserCloudReplica::currentSchemaVersion) return version;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
    }
    return std::nullopt;
}

// A copy of `text` set aside beside the store before, under the aside name: a start stopped
// between setting the journal aside and committing the rebuilt one leaves it, and the next start
// keeps it rather than a second copy.
std::optional<fs::path> keptAside(const fs::path& folder, const std::string& text) {
    const std::string prefix = std::string(LocalStore::journalAsideName) + ".unreadable";
    std::error_code failed;
    for (fs::directory_iterator entries(folder, failed), end; !failed && entries != end; entries.increment(failed)) {
        const fs::path& file = entries->path();
        std::error_code skipped;
        if (!file.filename().string().starts_with(prefix) || !entries->is_regular_file(skipped)) continue;
        const std::uintmax_t size = fs::file_size(file, skipped);
        if (skipped || size != text.size()) continue;
        const platform::AtomicFile::Contents contents = platform::AtomicFile::read(file, size);
        if (contents.bytes && *contents.bytes == text) return file;
    }
    return std::nullopt;
}

}  // namespace

LocalStore::LocalStore(const Location& location, std::function<UUID()> makeDeviceID, Log log, std::function<Date()> now)
    : log_(std::move(log)),
      folder_(location.folderPath()),
      makeDeviceID_(std::move(makeDeviceID)),
      now_(now ? std::move(now) : [] { return platform::SystemWallClock().now(); }) {
    Database database = openDatabase(location);
    LorvaneStoreMigrations::prepare(database);
    context_ = std::make_unique<StoreContext>(std::move(database), log_);
}

LocalStore::~LocalStore() = default;

std::optional<LocalStore::Metadata> LocalStore::fetchMetadata(bool withJournal) {
    auto rows = withJournal ? context_->fetchMetadata() : context_->fetchMetadataWithoutJournal();
    if (rows.empty()) return std::nullopt;
    if (rows.size() > 1) throw StoreError(StoreError::Case::duplicateSnapshots);
    return Metadata{std::move(rows.front())};
}

std::shared_ptr<const UserSnapshot> LocalStore::loadShared() {
    lastSnapshot_.reset();
    rowsVersion_.reset();
    // Taken before the rows are read: a commit by anyone else during the load changes it.
    const std::int64_t version = context_->dataVersion();
    const auto metadata = fetchMetadata();
    if (metadata && metadata->row.record.schemaVersion != UserSnapshot::currentSchemaVersion) {
        throw StoreError(StoreError::Case::unsupportedVersion, metadata->row.record.schemaVersion);
    }
    auto snapshot = std::make_shared<UserSnapshot>(emptySnapshot());
    std::vector<LoadedRow> creditRows;
    if (!StreamedLoad::read(*context_, *snapshot, creditRows, log_)) {
        *snapshot = emptySnapshot();
        creditRows = ExactLoad::read(*context_, *snapshot);
    }
    // The load read every row once; its pages would fill the cache kept for the journal's.
    context_->database().releaseCachedPages();
    creditChecks_ = LibraryCreditChecks::load(creditRows);
    if (creditChecks_.checkCount() > 0) creditChecks_.apply(snapshot->library.edit());
    if (metadata) snapshot->librarySyncedAt = metadata->row.record.librarySyncedAt;
    if (!DiscoveryChoice::areValid(snapshot->discoveryChoices)) throw CoderError(CoderError::Case::coderReadCorrupt);
    lastSnapshot_ = std::move(snapshot);
    rowsVersion_ = version;
    return lastSnapshot_;
}

std::vector<Track> LocalStore::firstSongs(std::size_t count) {
    try {
        std::vector<Track> songs;
        std::vector<LoadedRow> rows = context_->fetchFirstRows(StorageArea::library, count);
        songs.reserve(rows.size());
        for (const LoadedRow& row : rows) songs.push_back(json::decodeText<Track>(row.payload));
        // Without the credit checks' dates, which no row shows: their rows name songs by the
        // library's thousands, and reading them would cost these rows most of their head start.
        return songs;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // Nothing shows ahead of the load, which meets the fault itself and reports it.
        log_.notice("Reading the library's first songs ahead of the load failed, none show before it: error=%{public}s",
                    StoreFailureLog::errorText(std::current_exception()));
        return {};
    }
}

UserSnapshot LocalStore::load() { return *loadShared(); }

std::shared_ptr<const UserSnapshot> LocalStore::currentShared() {
    if (lastSnapshot_ && rowsVersion_ && isUnchangedSince(*rowsVersion_)) return lastSnapshot_;
    return loadShared();
}

void LocalStore::save(const UserSnapshot& snapshot, std::optional<UserCloudJournal> journal) {
    writeSnapshot(snapshot, std::move(journal));
    // The copy shares the caller's lists: a like copies no library.
    lastSnapshot_ = std::make_shared<const UserSnapshot>(snapshot);
}

void LocalStore::save(std::shared_ptr<const UserSnapshot> snapshot, std::optional<UserCloudJournal> journal) {
    writeSnapshot(*snapshot, std::move(journal));
    lastSnapshot_ = std::move(snapshot);
}

void LocalStore::save(std::shared_ptr<const UserSnapshot> snapshot, const MovedItems& moved, const ShownRecords* shown) {
    writeSnapshot(*snapshot, std::nullopt, moved, shown);
    lastSnapshot_ = std::move(snapshot);
}

LocalStore::Changed LocalStore::writeSnapshot(const UserSnapshot& snapshot, std::optional<UserCloudJournal> journal,
                                              const MovedItems& moved, const ShownRecords* shown) {
    if (!DiscoveryChoice::areValid(snapshot.discoveryChoices)) throw CoderError(CoderError::Case::coderInvalidValue);
    if (snapshot.schemaVersion != UserSnapshot::currentSchemaVersion) throw StoreError(StoreError::Case::unsupportedVersion, snapshot.schemaVersion);
    if (!lastSnapshot_) loadShared();
    const UserSnapshot& previous = *lastSnapshot_;

    const bool captures = !journal;
    try {
        // A new library (an import's end) rewrites every row of its area.
        std::optional<StoreContext::SmallCacheDuringPass> smallCache;
        if (!previous.library.sharesItemsWith(snapshot.library)) smallCache.emplace(context_->database());
        // Captured into the kept journal itself: a like must not copy every record of it.
        UserCloudJournal stored = captures ? takeJournal() : std::move(*journal);
        std::optional<std::vector<UserCloudReplica::Placement>> placements;
        // The time the user made the change, as near as the writer knows it: the capture follows
        // the save by no more than the saves queued before it.
        if (captures) placements = stored.capture(previous, snapshot, captureKeys_, moved, now_(), shown);
        Written written = writeRows(previous, snapshot, stored, placements ? &*placements : nullptr);
        // Read while this save still holds the write lock: no other connection can commit before
        // the version is taken, and this connection's own commit does not change it. Read after
        // the commit, it could already count another connection's write to the journal.
        const std::int64_t version = context_->dataVersion();
        context_->save();
        // A new library walked every row of its area (an import's end): those pages would stay in
        // the cache kept for the journal's.
        if (!previous.library.sharesItemsWith(snapshot.library)) context_->database().releaseCachedPages();
        if (written.creditChecks) creditChecks_ = std::move(*written.creditChecks);
        storedJournal_ = std::move(stored);
        storedLayout_ = std::move(written.layout);
        storedJournalVersion_ = version;
        rowsVersion_ = version;
        return written.changed;
    } catch (...) {
        // The journal taken for the capture is gone with it: the next save reads the stored one.
        if (captures) {
            storedJournal_.reset();
            storedLayout_.reset();
        }
        context_->rollback();
        throw;
    }
}

LocalStore::Written LocalStore::writeRows(const UserSnapshot& previous, const UserSnapshot& current,
                                          const UserCloudJournal& journal,
                                          const std::vector<UserCloudReplica::Placement>* placements) {
    AreaRowWriter writer(*context_);
    const bool rowsHoldPrevious = rowsVersion_ && isUnchangedSince(*rowsVersion_);
    std::array<bool, RawValues<StorageArea>::cases.size()> changed{};
    forEachStorageArea([&](StorageArea area, auto member) {
        using List = std::remove_cvref_t<decltype(current.*member)>;
        if constexpr (std::is_same_v<typename List::value_type, Track>) {
            // A song whose check date alone changed keeps its row; the credit checks hold the date.
            changed[static_cast<std::size_t>(area)] = writer.write(area, previous.*member, current.*member, rowsHoldPrevious,
                                                                   &LibraryCreditChecks::sameRow);
        } else {
            changed[static_cast<std::size_t>(area)] =
                writer.write(area, previous.*member, current.*member, rowsHoldPrevious);
        }
    });
    std::optional<LibraryCreditChecks> creditChecks;
    if (!previous.library.sharesItemsWith(current.library)) {
        // Rows written by someone else may name other checks than the ones this store kept.
        std::optional<LibraryCreditChecks> reloaded;
        if (!rowsHoldPrevious) reloaded = LibraryCreditChecks::load(*context_);
        const LibraryCreditChecks& held = reloaded ? *reloaded : creditChecks_;
        creditChecks = held.written(*context_, previous.library.items(), current.library.items());
    }

    if (auto metadata = fetchMetadata()) {
        const StoreContext::MetadataRow& row = metadata->row;
        std::optional<std::optional<Date>> librarySyncedAt;
        if (row.record.librarySyncedAt != current.librarySyncedAt) librarySyncedAt = current.librarySyncedAt;
        StoredJournalLayout layout = writeJournal(row.rowID, journal, placements, librarySyncedAt);
        return {std::move(layout), changed, std::move(creditChecks)};
    }
    auto [text, layout] = StoredJournalLayout::layOut(journal);
    StorageMetadataRecord record(1, current.librarySyncedAt);
    record.cloudJournal = std::move(text);
    context_->insert(record);
    return {std::move(layout), changed, std::move(creditChecks)};
}

StoredJournalLayout LocalStore::writeJournal(std::int64_t rowID, const UserCloudJournal& journal,
                                             const std::vector<UserCloudReplica::Placement>* placements,
                                             std::optional<std::optional<Date>> librarySyncedAt) {
    // Asked inside this save's write transaction, so no other connection can commit after it.
    if (storedLayout_ && isUnchangedSince(storedJournalVersion_)) {
        std::optional<std::pair<std::vector<StoredJournalLayout::Patch>, StoredJournalLayout>> change;
        if (placements) {
            change = storedLayout_->patch(journal, *placements);
        } else if (storedJournal_) {
            change = storedLayout_->patch(*storedJournal_, journal);
        }
        if (change && !librarySyncedAt) {
            std::vector<std::pair<std::size_t, std::string_view>> patches;
            patches.reserve(change->first.size());
            for (const auto& patch : change->first) patches.emplace_back(patch.offset, patch.bytes);
            if (context_->patchCloudJournal(rowID, storedLayout_->size(), patches)) return std::move(change->second);
        } else if (change) {
            // A new date rewrites the row whole, its journal too: the text the patched layout stands
            // for is made again block by block as it is written, never held whole.
            const StoredJournalLayout& next = change->second;
            const auto fill = [&](const std::function<void(std::string_view)>& append) { return next.write(journal, append); };
            if (context_->writeCloudJournal(rowID, next.size(), librarySyncedAt, fill)) return std::move(change->second);
        }
    }
    auto [text, layout] = StoredJournalLayout::layOut(journal);
    context_->setCloudJournal(rowID, text, librarySyncedAt);
    return std::move(layout);
}

bool LocalStore::isUnchangedSince(std::int64_t version) {
    return context_->dataVersion() == version;
}

bool LocalStore::holdStoredJournal() {
    if (storedJournal_ && isUnchangedSince(storedJournalVersion_)) return true;
    storedJournal_.reset();
    storedLayout_.reset();
    const std::int64_t version = context_->dataVersion();
    const auto metadata = fetchMetadata(true);
    if (!metadata) return false;
    if (!metadata->row.record.cloudJournal) {
        // Every save writes the journal with the row, so a row without one has lost it: taken for
        // no journal, the rows' items would go unrecorded and the first sync would undo them.
        replaceUnreadableJournal(metadata->row.rowID, nullptr, nullptr);
        return true;
    }
    const std::string& text = *metadata->row.record.cloudJournal;
    try {
        storedJournal_ = json::decodeText<UserCloudJournal>(text);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // A newer program's journal is no damage: it stays as it is, and every write that would
        // go over it is refused, since that program would misread what this one wrote.
        if (const auto newer = newerJournalVersion(text)) throw StoreError(StoreError::Case::unsupportedVersion, *newer);
        replaceUnreadableJournal(metadata->row.rowID, &text, error);
        return true;
    }
    // A text laid out by an earlier run is patched in place too, not written again whole.
    storedLayout_ = StoredJournalLayout::recover(text, *storedJournal_);
    storedJournalVersion_ = version;
    return true;
}

void LocalStore::replaceUnreadableJournal(std::int64_t rowID, const std::string* text, std::exception_ptr error) {
    // Kept for the user to inspect; a journal whose bytes cannot be kept stays where it is, and
    // every save is refused as before rather than lose them.
    std::optional<fs::path> aside;
    if (folder_ && text) {
        aside = keptAside(*folder_, *text);
        if (!aside) {
            aside = platform::AtomicFile::asideName(*folder_ / journalAsideName, "unreadable");
            platform::AtomicFile::write(*aside, *text);
        }
    }
    // Every synchronised item the rows hold, under the lowest revision of a new device: the first
    // sync keeps what only this machine has, and whatever the cloud holds of an item wins over it,
    // the other machines' newer changes among them; what the user changes from here on is lifted
    // above the cloud's records at that sync.
    const std::shared_ptr<const UserSnapshot> held = lastSnapshot_ ? lastSnapshot_ : loadShared();
    UserCloudJournal rebuilt = UserCloudJournal::rebuiltFrom(*held, makeDeviceID_());
    auto [rebuiltText, layout] = StoredJournalLayout::layOut(rebuilt);
    try {
        context_->setCloudJournal(rowID, rebuiltText);
        context_->save();
    } catch (...) {
        context_->rollback();
        throw;
    }
    if (!text) {
        log_.error("Cloud journal missing from the saved data, rebuilt from it");
    } else if (aside) {
        log_.error("Cloud journal unreadable, set aside as %{public}s and rebuilt from the saved data: error=%{public}s",
                   aside->string(), StoreFailureLog::errorText(error));
    } else {
        log_.error("Cloud journal unreadable, rebuilt from the saved data and not kept: error=%{public}s",
                   StoreFailureLog::errorText(error));
    }
    storedJournal_ = std::move(rebuilt);
    storedLayout_ = std::move(layout);
    // This connection's own commit leaves the data version as it was.
    storedJournalVersion_ = context_->dataVersion();
}

void LocalStore::prepareForSaves() {
    try {
        holdStoredJournal();
        if (lastSnapshot_) captureKeys_.read(*lastSnapshot_);
    } catch (...) {
        storedJournal_.reset();
        storedLayout_.reset();
        // The first save reads the same again and reports what it meets itself.
        log_.notice("Reading ahead for the first save failed, that save reads again: error=%{public}s",
                    StoreFailureLog::errorText(std::current_exception()));
    }
}

UserCloudJournal LocalStore::loadJournal() {
    if (holdStoredJournal()) return *storedJournal_;
    return UserCloudJournal(makeDeviceID_());
}

UserCloudJournal LocalStore::takeJournal() {
    if (!holdStoredJournal()) return UserCloudJournal(makeDeviceID_());
    UserCloudJournal journal = std::move(*storedJournal_);
    storedJournal_.reset();
    return journal;
}

void LocalStore::bindAccount(const std::string& accountID) {
    UserCloudJournal journal = loadJournal();
    // Every sync pass binds; a journal already bound to this account has nothing to write.
    if (journal.accountID == accountID) return;
    journal.bind(accountID);
    save(load(), std::move(journal));
}

void LocalStore::reset() { save(emptySnapshot()); }

}  // namespace lorvane
