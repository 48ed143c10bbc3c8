// The one working context on the store's database: fetches rows, and keeps inserts, deletions and
// field changes pending in one transaction until save commits them or rollback discards them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "LorvaneCore/foundation/Log.h"
#include "Lorvane/storage/LoadedRow.h"
#include "Lorvane/storage/StorageArea.h"
#include "Lorvane/storage/StorageEntityRecord.h"
#include "Lorvane/storage/StorageMetadataRecord.h"
#include "Platform/sqlite/Database.h"
#include "Platform/sqlite/Transaction.h"

namespace lorvane {

class StoreContext {
public:
    // A row as fetched, with the engine's row number that later changes address.
    struct EntityRow {
        std::int64_t rowID;
        StorageEntityRecord record;
    };
    // The fields a writer needs to match rows to items: no payload is read.
    struct RowPlace {
        std::int64_t rowID;
        std::string identity;
        std::int64_t position;
    };
    struct MetadataRow {
        std::int64_t rowID;
        StorageMetadataRecord record;
    };

    // A pass over every row of an area goes through a small page cache for as long as this lives,
    // then the saves' cache size is back. A read passes every page once: the same few buffers
    // serve the whole pass, where the large cache would fill with buffers touched for the first
    // time, which a freshly started process pays for page by page. A write of a new library
    // dirties every page of its area: the large cache would hold them all until the commit,
    // beside the library before and after, where a small one spills them to the log as it goes.
    class SmallCacheDuringPass {
    public:
        explicit SmallCacheDuringPass(platform::sqlite::Database& database);
        ~SmallCacheDuringPass();
        SmallCacheDuringPass(const SmallCacheDuringPass&) = delete;
        SmallCacheDuringPass& operator=(const SmallCacheDuringPass&) = delete;

    private:
        platform::sqlite::Database& database_;
        std::int64_t kept_;
    };

    // `log` hears of failed commits and of how they were cut off.
    StoreContext(platform::sqlite::Database database, Log log);
    ~StoreContext();
    StoreContext(const StoreContext&) = delete;
    StoreContext& operator=(const StoreContext&) = delete;

    // The database's data version (PRAGMA data_version), from a statement kept prepared: every
    // save asks for it several times.
    std::int64_t dataVersion();
    // Every metadata row, unfiltered and unsorted.
    std::vector<MetadataRow> fetchMetadata();
    // The same rows without their journals, which can be megabytes long.
    std::vector<MetadataRow> fetchMetadataWithoutJournal();
    // The rows of one area, by position ascending.
    std::vector<EntityRow> fetchRows(StorageArea area);
    // The same for rows of an area text that no list of the snapshot has.
    std::vector<EntityRow> fetchRows(std::string_view areaText);
    std::vector<RowPlace> fetchRowPlaces(StorageArea area);
    // At most `count` rows of one area, the first by position (ties in row order), read through
    // the position index: what a list shows first, without reading the rest.
    std::vector<LoadedRow> fetchFirstRows(StorageArea area, std::size_t count);
    // The rows of each of `areas`, each list by position ascending (ties in row order), as
    // fetchRows orders them; rows of other areas are passed over. Read in one pass through the
    // table in its own order: walking the position index costs a lookup in the table per row.
    std::vector<std::vector<LoadedRow>> fetchLoadedRows(const std::vector<std::string_view>& areas);
    // How many rows each of `areas` holds, read from an index without touching the table.
    std::vector<std::size_t> countLoadedRows(const std::vector<std::string_view>& areas);
    // The same rows in the table's own order, unsorted, each handed to `visit(area index,
    // position, identity, payload)` while it is read: the views last only for the call.
    void visitLoadedRows(const std::vector<std::string_view>& areas,
                         const std::function<void(std::size_t, std::int64_t, std::string_view, std::string_view)>& visit);
    // The rows of one area with this identity (more than one only in a damaged store).
    std::vector<RowPlace> fetchRowPlaces(StorageArea area, std::string_view identity);

    void insert(const StorageEntityRecord& record);
    void insert(const StorageMetadataRecord& record);
    void deleteRow(std::int64_t rowID);
    void setPayload(std::int64_t rowID, std::string_view payload, std::optional<Date> occurredAt);
    void setPosition(std::int64_t rowID, std::int64_t position);
    // The journal written whole (see writeCloudJournal), with the library's sync date when
    // `librarySyncedAt` holds one.
    void setCloudJournal(std::int64_t rowID, std::string_view journal,
                         std::optional<std::optional<Date>> librarySyncedAt = std::nullopt);
    // Writes the journal of the metadata row `rowID` whole, `size` bytes that `fill` hands to its
    // `append` in order, and with it the library's sync date when `librarySyncedAt` holds one.
    // The engine rewrites a changed row whole, reading every column it does not set into memory
    // and the row again into one buffer: an update of the date alone, or a journal bound as a
    // value, would hold the multi-megabyte text there twice over. So the row is first given a
    // journal of zeros, which costs no buffer, and the text is written over them in place. False
    // when `fill` fails or hands over other than `size` bytes; the row is then left half written
    // in the pending transaction, for the caller to write again or roll back.
    bool writeCloudJournal(std::int64_t rowID, std::size_t size, std::optional<std::optional<Date>> librarySyncedAt,
                           const std::function<bool(const std::function<void(std::string_view)>& append)>& fill);
    // Overwrites parts of the stored journal in place; false, with nothing written, when the
    // stored journal is not `size` bytes long.
    bool patchCloudJournal(std::int64_t rowID, std::size_t size, const std::vector<std::pair<std::size_t, std::string_view>>& patches);

    bool hasChanges() const { return pending_.has_value(); }
    // Commits every pending change at once. A commit that fails is rolled back and its pages are
    // cut off from what a recovery after a crash reads, before the error is thrown.
    void save();
    // Whether a failed commit may still be on the disk as a whole commit: cutting it off was
    // written but not yet made durable (the disk failed that sync too). The next durable commit
    // ends it.
    bool holdsRefusedCommit() const { return refusedCommit_; }
    // Discards every pending change.
    void rollback();

    platform::sqlite::Database& database() { return database_; }

    // The most bytes of log a commit leaves behind: about what the engine's own copying lets the
    // log grow to between two copies (a thousand pages).
    static constexpr std::uintmax_t largestKeptLog = 4 * 1024 * 1024;

private:
    // After a commit: a log grown past largestKeptLog is copied into the database and emptied.
    void keepLogSmall();
    void beginChange();
    // Writes a commit that changes nothing where the failed one began; false when it failed too.
    bool cutOffRefusedCommit();

    platform::sqlite::Database database_;
    Log log_;
    platform::sqlite::Statement dataVersion_;
    platform::sqlite::Statement selectMetadata_;
    platform::sqlite::Statement selectMetadataWithoutJournal_;
    platform::sqlite::Statement selectRows_;
    platform::sqlite::Statement selectRowPlaces_;
    platform::sqlite::Statement selectFirstRows_;
    platform::sqlite::Statement selectAllRows_;
    platform::sqlite::Statement countRowsByArea_;
    platform::sqlite::Statement selectRowPlacesByIdentity_;
    platform::sqlite::Statement insertEntity_;
    platform::sqlite::Statement insertMetadata_;
    platform::sqlite::Statement deleteEntity_;
    platform::sqlite::Statement updatePayload_;
    platform::sqlite::Statement updatePosition_;
    platform::sqlite::Statement dropJournal_;
    platform::sqlite::Statement clearJournal_;
    platform::sqlite::Statement clearJournalSettingLibrarySyncedAt_;
    std::optional<platform::sqlite::Transaction> pending_;
    bool refusedCommit_ = false;
};

}  // namespace lorvane
