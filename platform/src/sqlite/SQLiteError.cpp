// The engine's failures keep their code and text; users see one fixed sentence, or that the disk
// is full.
#include "Platform/sqlite/SQLiteError.h"

#include <sqlite3.h>

#include <cerrno>

namespace lorvane::platform::sqlite {

SQLiteError::SQLiteError(int code, std::string message, int systemErrno)
    : code_(code), message_(std::move(message)), systemErrno_(systemErrno) {}

SQLiteError SQLiteError::last(sqlite3* database, int result) {
    if (database == nullptr) return SQLiteError(result, sqlite3_errstr(result));
    return SQLiteError(sqlite3_extended_errcode(database), sqlite3_errmsg(database), sqlite3_system_errno(database));
}

bool SQLiteError::isDiskFull() const {
    const int primary = code_ & 0xff;
    // The engine names a full disk SQLITE_FULL where it writes pages; growing its shared-memory
    // index or truncating reports an I/O error whose errno still says so.
    return primary == SQLITE_FULL || (primary == SQLITE_IOERR && systemErrno_ == ENOSPC);
}

bool SQLiteError::isWriteRefused() const { return (code_ & 0xff) == SQLITE_FULL || code_ == SQLITE_IOERR_WRITE; }

std::string SQLiteError::description() const {
    if (isDiskFull()) return "There isn’t enough space on the disk.";
    return "The local database could not be read or written.";
}

}  // namespace lorvane::platform::sqlite
