// Opening and closing SQLite connections, with extended result codes switched on.
#include "Platform/sqlite/Database.h"

#include <sqlite3.h>

#include <string>
#include <system_error>
#include <utility>

#include "Platform/sqlite/SQLiteError.h"

namespace lorvane::platform::sqlite {

namespace {

// Owns one SQLite connection: both factories open it through one helper, and the destructor closes
// it. Statements made by prepare borrow the raw connection, while execute runs SQL text directly.
// Failures of opening, executing and checkpointing are thrown as SQLiteError, with the details
// read before any cleanup. The connection is opened without SQLite's own mutex, so two threads
// must not use it at the same time.
sqlite3* open(const std::string& name, int flags) {
    sqlite3* database = nullptr;
    const int result = sqlite3_open_v2(name.c_str(), &database, flags | SQLITE_OPEN_EXRESCODE, nullptr);
    if (result != SQLITE_OK) {
        SQLiteError error = SQLiteError::last(database, result);
        // A failed open can still hand back a connection, which has to be closed. Its message
        // belongs to it and is therefore taken first.
        sqlite3_close(database);
        throw error;
    }
    return database;
}

}  // namespace

Database Database::openFile(const std::filesystem::path& file) {
    return Database(open(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX));
}

Database Database::openInMemory() {
    return Database(open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX |
                                         SQLITE_OPEN_MEMORY));
}

Database::Database(sqlite3* database) : database_(database) {}

// Closing this way succeeds even while statements are unfinalized: SQLite frees the connection
// once the last of them is finalized. A moved-from object holds null, which is a no-op.
Database::~Database() { sqlite3_close_v2(database_); }

Database::Database(Database&& other) noexcept : database_(std::exchange(other.database_, nullptr)) {}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        sqlite3_close_v2(database_);
        database_ = std::exchange(other.database_, nullptr);
    }
    return *this;
}

void Database::execute(std::string_view sql) {
    // sqlite3_exec needs a terminated string, which a string_view does not promise.
    const std::string text(sql);
    char* message = nullptr;
    const int result = sqlite3_exec(database_, text.c_str(), nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
        SQLiteError error(sqlite3_extended_errcode(database_), message ? message : sqlite3_errstr(result),
                          sqlite3_system_errno(database_));
        // SQLite allocated the message, so it is released here, after the error has its own copy.
        sqlite3_free(message);
        throw error;
    }
}

Statement Database::prepare(std::string_view sql) { return Statement(database_, sql); }

std::int64_t Database::pragmaInteger(std::string_view name) {
    Statement statement = prepare("PRAGMA " + std::string(name));
    return statement.step() ? statement.int64(0) : 0;
}

std::int64_t Database::totalChanges() const { return sqlite3_total_changes64(database_); }

// Autocommit is off from BEGIN until COMMIT or ROLLBACK, including a rollback SQLite makes by
// itself, which is what Transaction::rollback relies on.
bool Database::isInTransaction() const { return sqlite3_get_autocommit(database_) == 0; }

void Database::releaseCachedPages() { sqlite3_db_release_memory(database_); }

std::uintmax_t Database::logFileSize() const {
    const char* name = sqlite3_db_filename(database_, "main");
    // An in-memory database has no file name and so no log.
    if (name == nullptr || *name == '\0') return 0;
    std::error_code missing;
    const std::uintmax_t size = std::filesystem::file_size(std::string(name) + "-wal", missing);
    return missing ? 0 : size;
}

bool Database::checkpointAndEmptyLog() {
    // The null name covers every attached database. TRUNCATE also cuts the log file to zero bytes,
    // which needs other readers and writers out of the way; a busy result is returned as false
    // rather than thrown.
    const int result = sqlite3_wal_checkpoint_v2(database_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (result == SQLITE_BUSY) return false;
    if (result != SQLITE_OK) throw SQLiteError::last(database_, result);
    return true;
}

}  // namespace lorvane::platform::sqlite
