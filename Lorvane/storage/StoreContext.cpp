// The store's SQL: prepared once per context, each statement reset after use.
#include "Lorvane/storage/StoreContext.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "Lorvane/storage/StoreFailureLog.h"
#include "Platform/sqlite/Blob.h"
#include "Platform/sqlite/SQLiteError.h"

namespace lorvane {

using platform::sqlite::Statement;

namespace {

std::optional<Date> optionalDate(const Statement& statement, int column) {
    const auto seconds = statement.optionalReal(column);
    return seconds ? std::optional<Date>(Date(*seconds)) : std::nullopt;
}

std::optional<double> seconds(std::optional<Date> date) {
    return date ? std::optional<double>(date->timeIntervalSinceReferenceDate()) : std::nullopt;
}

// The engine could not write (the disk full, or a write refused): the failure came before any
// sync of the log.
bool failedWhileWriting(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const platform::sqlite::SQLiteError& failure) {
        return failure.isWriteRefused();
    } catch (...) {
        return false;
    }
}

// Resets the statement however the reading ends.
struct ResetAfter {
    Statement& statement;
    ~ResetAfter() { statement.reset(); }
};

}  // namespace

StoreContext::SmallCacheDuringPass::SmallCacheDuringPass(platform::sqlite::Database& database)
    : database_(database), kept_(database.pragmaInteger("cache_size")) {
    database_.execute("PRAGMA cache_size = -1024;");
}

StoreContext::SmallCacheDuringPass::~SmallCacheDuringPass() {
    // Only speed rides on it: a cache left small still reads every page right.
    try {
        database_.execute("PRAGMA cache_size = " + std::to_string(kept_) + ";");
    } catch (...) {
    }
}

StoreContext::StoreContext(platform::sqlite::Database database, Log log)
    : database_(std::move(database)),
      log_(std::move(log)),
      dataVersion_(database_.prepare("PRAGMA data_version")),
      selectMetadata_(database_.prepare(
          "SELECT rowid, key, schemaVersion, librarySyncedAt, cloudJournal FROM StorageMetadataRecord")),
      selectMetadataWithoutJournal_(
          database_.prepare("SELECT rowid, key, schemaVersion, librarySyncedAt FROM StorageMetadataRecord")),
      selectRows_(database_.prepare("SELECT rowid, key, area, identity, position, occurredAt, payload "
                                    "FROM StorageEntityRecord WHERE area = ? ORDER BY position")),
      selectRowPlaces_(database_.prepare(
          "SELECT rowid, identity, position FROM StorageEntityRecord WHERE area = ? ORDER BY position")),
      selectFirstRows_(database_.prepare("SELECT position, identity, payload FROM StorageEntityRecord "
                                         "WHERE area = ? "
                                         "ORDER BY position, rowid LIMIT ?")),
      selectAllRows_(database_.prepare("SELECT area, position, identity, payload FROM StorageEntityRecord NOT INDEXED")),
      countRowsByArea_(database_.prepare("SELECT count(*) FROM StorageEntityRecord WHERE area = ?")),
      selectRowPlacesByIdentity_(database_.prepare(
          "SELECT rowid, identity, position FROM StorageEntityRecord WHERE area = ? AND identity = ?")),
      insertEntity_(database_.prepare("INSERT INTO StorageEntityRecord (key, area, identity, position, occurredAt, "
                                      "payload) VALUES (?, ?, ?, ?, ?, ?)")),
      insertMetadata_(database_.prepare("INSERT INTO StorageMetadataRecord (key, schemaVersion, librarySyncedAt, "
                                        "cloudJournal) VALUES (?, ?, ?, ?)")),
      deleteEntity_(database_.prepare("DELETE FROM StorageEntityRecord WHERE rowid = ?")),
      updatePayload_(database_.prepare("UPDATE StorageEntityRecord SET payload = ?, occurredAt = ? WHERE rowid = ?")),
      updatePosition_(database_.prepare("UPDATE StorageEntityRecord SET position = ? WHERE rowid = ?")),
      dropJournal_(database_.prepare("UPDATE StorageMetadataRecord SET cloudJournal = NULL WHERE rowid = ?")),
      clearJournal_(database_.prepare("UPDATE StorageMetadataRecord SET cloudJournal = zeroblob(?) WHERE rowid = ?")),
      clearJournalSettingLibrarySyncedAt_(database_.prepare(
          "UPDATE StorageMetadataRecord SET cloudJournal = zeroblob(?), librarySyncedAt = ? WHERE rowid = ?")) {}

StoreContext::~StoreContext() = default;

std::int64_t StoreContext::dataVersion() {
    ResetAfter reset{dataVersion_};
    return dataVersion_.step() ? dataVersion_.int64(0) : 0;
}

std::vector<StoreContext::MetadataRow> StoreContext::fetchMetadata() {
    // A journal can be megabytes long, read once and then kept decoded: through the saves' large
    // cache its every page would stay resident beside the decoded journal for as long as the
    // store is open, where the saves later cache only the pages they walk.
    SmallCacheDuringPass smallCache(database_);
    ResetAfter reset{selectMetadata_};
    std::vector<MetadataRow> rows;
    while (selectMetadata_.step()) {
        StorageMetadataRecord record(selectMetadata_.int64(2), optionalDate(selectMetadata_, 3));
        record.key = selectMetadata_.text(1);
        if (!selectMetadata_.isNull(4)) record.cloudJournal = std::string(selectMetadata_.bytes(4));
        rows.push_back({selectMetadata_.int64(0), std::move(record)});
    }
    return rows;
}

std::vector<StoreContext::MetadataRow> StoreContext::fetchMetadataWithoutJournal() {
    ResetAfter reset{selectMetadataWithoutJournal_};
    std::vector<MetadataRow> rows;
    while (selectMetadataWithoutJournal_.step()) {
        StorageMetadataRecord record(selectMetadataWithoutJournal_.int64(2), optionalDate(selectMetadataWithoutJournal_, 3));
        record.key = selectMetadataWithoutJournal_.text(1);
        rows.push_back({selectMetadataWithoutJournal_.int64(0), std::move(record)});
    }
    return rows;
}

std::vector<StoreContext::EntityRow> StoreContext::fetchRows(StorageArea area) { return fetchRows(rawValue(area)); }

std::vector<StoreContext::EntityRow> StoreContext::fetchRows(std::string_view areaText) {
    ResetAfter reset{selectRows_};
    selectRows_.bind(1, areaText);
    std::vector<EntityRow> rows;
    while (selectRows_.step()) {
        rows.push_back({selectRows_.int64(0),
                        StorageEntityRecord(selectRows_.text(1), selectRows_.text(2), selectRows_.text(3),
                                            selectRows_.int64(4), optionalDate(selectRows_, 5),
                                            std::string(selectRows_.bytes(6)))});
    }
    return rows;
}

std::vector<StoreContext::RowPlace> StoreContext::fetchRowPlaces(StorageArea area) {
    ResetAfter reset{selectRowPlaces_};
    selectRowPlaces_.bind(1, rawValue(area));
    std::vector<RowPlace> rows;
    while (selectRowPlaces_.step()) {
        rows.push_back({selectRowPlaces_.int64(0), selectRowPlaces_.text(1), selectRowPlaces_.int64(2)});
    }
    return rows;
}

std::vector<LoadedRow> StoreContext::fetchFirstRows(StorageArea area, std::size_t count) {
    ResetAfter reset{selectFirstRows_};
    selectFirstRows_.bind(1, rawValue(area)).bind(2, static_cast<std::int64_t>(count));
    std::vector<LoadedRow> rows;
    while (selectFirstRows_.step()) {
        rows.push_back({selectFirstRows_.int64(0), selectFirstRows_.text(1), std::string(selectFirstRows_.bytes(2))});
    }
    return rows;
}

std::vector<std::vector<LoadedRow>> StoreContext::fetchLoadedRows(const std::vector<std::string_view>& areas) {
    SmallCacheDuringPass smallCache(database_);
    ResetAfter reset{selectAllRows_};
    std::vector<std::vector<LoadedRow>> rows(areas.size());
    while (selectAllRows_.step()) {
        const auto wanted = std::find(areas.begin(), areas.end(), selectAllRows_.bytes(0));
        if (wanted == areas.end()) continue;
        rows[static_cast<std::size_t>(wanted - areas.begin())].push_back(
            {selectAllRows_.int64(1), selectAllRows_.text(2), selectAllRows_.text(3)});
    }
    // Rows are written in position order, so the table mostly holds them sorted already.
    // Stable: rows of one position stay in row order, as the position index keeps them.
    const auto byPosition = [](const LoadedRow& a, const LoadedRow& b) { return a.position < b.position; };
    for (auto& list : rows) {
        if (!std::is_sorted(list.begin(), list.end(), byPosition)) std::stable_sort(list.begin(), list.end(), byPosition);
    }
    return rows;
}

std::vector<std::size_t> StoreContext::countLoadedRows(const std::vector<std::string_view>& areas) {
    // One count per area through the index's range: a grouped count compares every entry's area
    // with the one before, hundreds of thousands of times before the read can begin.
    std::vector<std::size_t> counts;
    counts.reserve(areas.size());
    for (std::string_view area : areas) {
        ResetAfter reset{countRowsByArea_};
        countRowsByArea_.bind(1, area);
        counts.push_back(countRowsByArea_.step() ? static_cast<std::size_t>(countRowsByArea_.int64(0)) : 0);
    }
    return counts;
}

void StoreContext::visitLoadedRows(
    const std::vector<std::string_view>& areas,
    const std::function<void(std::size_t, std::int64_t, std::string_view, std::string_view)>& visit) {
    SmallCacheDuringPass smallCache(database_);
    ResetAfter reset{selectAllRows_};
    while (selectAllRows_.step()) {
        const auto wanted = std::find(areas.begin(), areas.end(), selectAllRows_.bytes(0));
        if (wanted == areas.end()) continue;
        visit(static_cast<std::size_t>(wanted - areas.begin()), selectAllRows_.int64(1), selectAllRows_.bytes(2),
              selectAllRows_.bytes(3));
    }
}

std::vector<StoreContext::RowPlace> StoreContext::fetchRowPlaces(StorageArea area, std::string_view identity) {
    ResetAfter reset{selectRowPlacesByIdentity_};
    selectRowPlacesByIdentity_.bind(1, rawValue(area)).bind(2, identity);
    std::vector<RowPlace> rows;
    while (selectRowPlacesByIdentity_.step()) {
        rows.push_back({selectRowPlacesByIdentity_.int64(0), selectRowPlacesByIdentity_.text(1),
                        selectRowPlacesByIdentity_.int64(2)});
    }
    return rows;
}

void StoreContext::beginChange() {
    if (!pending_) pending_.emplace(database_);
}

void StoreContext::insert(const StorageEntityRecord& record) {
    beginChange();
    insertEntity_.bind(1, record.key)
        .bind(2, record.area)
        .bind(3, record.identity)
        .bind(4, record.position)
        .bind(5, seconds(record.occurredAt))
        .bindBlob(6, record.payload)
        .run();
}

void StoreContext::insert(const StorageMetadataRecord& record) {
    beginChange();
    insertMetadata_.bind(1, record.key).bind(2, record.schemaVersion).bind(3, seconds(record.librarySyncedAt));
    if (record.cloudJournal) {
        insertMetadata_.bindBlob(4, *record.cloudJournal);
    } else {
        insertMetadata_.bindNull(4);
    }
    insertMetadata_.run();
}

void StoreContext::deleteRow(std::int64_t rowID) {
    beginChange();
    deleteEntity_.bind(1, rowID).run();
}

void StoreContext::setPayload(std::int64_t rowID, std::string_view payload, std::optional<Date> occurredAt) {
    beginChange();
    updatePayload_.bindBlob(1, payload).bind(2, seconds(occurredAt)).bind(3, rowID).run();
}

void StoreContext::setPosition(std::int64_t rowID, std::int64_t position) {
    beginChange();
    updatePosition_.bind(1, position).bind(2, rowID).run();
}

void StoreContext::setCloudJournal(std::int64_t rowID, std::string_view journal,
                                   std::optional<std::optional<Date>> librarySyncedAt) {
    const bool written = writeCloudJournal(rowID, journal.size(), librarySyncedAt, [journal](const auto& append) {
        append(journal);
        return true;
    });
    // The row stands over zeros until the text is in: a short write fails the save, which then
    // rolls back, and never commits a journal of zeros.
    if (!written) throw std::logic_error("the journal's text did not fill its row");
}

bool StoreContext::writeCloudJournal(std::int64_t rowID, std::size_t size,
                                     std::optional<std::optional<Date>> librarySyncedAt,
                                     const std::function<bool(const std::function<void(std::string_view)>&)>& fill) {
    beginChange();
    const auto length = static_cast<std::int64_t>(size);
    // The old text's pages are freed first, so that the new one takes them again: written over
    // them while they were still held, a text of another length would grow the file by its size.
    dropJournal_.bind(1, rowID).run();
    if (librarySyncedAt) {
        clearJournalSettingLibrarySyncedAt_.bind(1, length).bind(2, seconds(*librarySyncedAt)).bind(3, rowID).run();
    } else {
        clearJournal_.bind(1, length).bind(2, rowID).run();
    }
    platform::sqlite::Blob blob(database_.handle(), "StorageMetadataRecord", "cloudJournal", rowID);
    // Pieces gathered into writes of this size: each write through the blob finds its place in
    // the row's page chain again.
    constexpr std::size_t chunk = std::size_t(256) << 10;
    std::string pending;
    pending.reserve(std::min(size, chunk));
    std::size_t written = 0;
    bool fits = true;
    const auto flush = [&] {
        blob.write(written, pending);
        written += pending.size();
        pending.clear();
    };
    const bool filled = fill([&](std::string_view piece) {
        if (!fits || written + pending.size() + piece.size() > size) {
            fits = false;
            return;
        }
        if (pending.size() + piece.size() > chunk && !pending.empty()) flush();
        if (piece.size() >= chunk) {
            blob.write(written, piece);
            written += piece.size();
        } else {
            pending.append(piece);
        }
    });
    if (!filled || !fits) return false;
    if (!pending.empty()) flush();
    return written == size;
}

bool StoreContext::patchCloudJournal(std::int64_t rowID, std::size_t size,
                                     const std::vector<std::pair<std::size_t, std::string_view>>& patches) {
    beginChange();
    platform::sqlite::Blob blob(database_.handle(), "StorageMetadataRecord", "cloudJournal", rowID);
    if (blob.size() != size) return false;
    for (const auto& [offset, bytes] : patches) blob.write(offset, bytes);
    return true;
}

void StoreContext::save() {
    if (!pending_) return;
    try {
        pending_->commit();
    } catch (...) {
        // The engine writes a commit's pages to the log before it syncs the log. When that sync
        // fails they stay in the log, whole and checksummed, after the last commit this
        // connection knows: the recovery after a crash would read them as a commit the caller was
        // told had failed.
        try {
            rollback();
        } catch (...) {
        }
        const std::string error = StoreFailureLog::errorText(std::current_exception());
        // A commit refused while its frames were written never wrote its last frame, the one that
        // makes it a commit: the recovery passes over what it wrote. Only one refused at its
        // sync, or one still waiting to be cut off, needs the empty commit.
        if (!refusedCommit_ && failedWhileWriting(std::current_exception())) {
            log_.notice("Failed commit stopped while writing its frames, none of it reached the store's log as a "
                        "commit: error=%{public}s",
                        error);
            throw;
        }
        refusedCommit_ = true;
        if (cutOffRefusedCommit()) {
            log_.notice("Failed commit cut off from the store's log: error=%{public}s", error);
        } else {
            log_.error("Failed commit not yet cut off from the store's log, the disk fails again: error=%{public}s",
                       error);
        }
        throw;
    }
    pending_.reset();
    if (std::exchange(refusedCommit_, false)) log_.notice("Failed commit cut off from the store's log by this commit");
    keepLogSmall();
}

void StoreContext::keepLogSmall() {
    // The engine copies the log into the database as it grows, but never shortens the file: a
    // save that rewrote a whole library leaves tens of megabytes of log, which the last close then
    // copies and deletes while the program quits. Emptied here, on the thread that saved.
    if (database_.logFileSize() <= largestKeptLog) return;
    try {
        if (!database_.checkpointAndEmptyLog()) log_.notice("Store's log left long: another connection reads from it");
    } catch (...) {
        // The commit stands; the log is copied at a later commit or at the close.
        log_.notice("Store's log left long: error=%{public}s", StoreFailureLog::errorText(std::current_exception()));
    }
}

bool StoreContext::cutOffRefusedCommit() {
    // The log's frames carry checksums chained from frame to frame, and the next commit is written
    // from where the failed one began: the recovery takes this empty commit and stops at the first
    // frame of the failed one left after it. The stored version is set to itself so that the
    // commit writes a page.
    try {
        platform::sqlite::Transaction transaction(database_);
        database_.execute("PRAGMA user_version = " + std::to_string(database_.pragmaInteger("user_version")));
        transaction.commit();
    } catch (...) {
        // Written, but not durable: a crash of the program still meets the empty commit; the next
        // durable commit makes it so for the disk too.
        return false;
    }
    refusedCommit_ = false;
    return true;
}

void StoreContext::rollback() {
    if (!pending_) return;
    // The transaction is forgotten even when ROLLBACK fails: keeping it would let later changes
    // skip BEGIN and land one statement at a time.
    try {
        pending_->rollback();
    } catch (...) {
        pending_.reset();
        throw;
    }
    pending_.reset();
}

}  // namespace lorvane
