// The error of every SQLite call: the engine's result code and message, for the caller to pass on.
#pragma once

#include <string>

#include "LorvaneCore/foundation/Error.h"

struct sqlite3;

namespace lorvane::platform::sqlite {

class SQLiteError final : public Error {
public:
    // `systemErrno`: the errno of the engine's last failed call to the system, 0 when unknown.
    SQLiteError(int code, std::string message, int systemErrno = 0);
    // The failure of the last call on `database` (none before it opened), with its errno.
    static SQLiteError last(sqlite3* database, int result);

    // The extended result code (SQLITE_CONSTRAINT_UNIQUE, SQLITE_IOERR_WRITE, ...).
    int code() const override { return code_; }
    std::string domain() const override { return "lorvane.platform.sqlite.SQLiteError"; }
    // The engine's own text, for diagnostics only.
    const std::string& message() const { return message_; }

    int systemErrno() const { return systemErrno_; }
    // The disk had no room for what the engine wrote.
    bool isDiskFull() const;
    // A write of the engine to a file was refused (SQLITE_FULL, SQLITE_IOERR_WRITE): what it was
    // writing did not reach the file whole.
    bool isWriteRefused() const;

    // "There isn’t enough space on the disk." when it is full, as the file writes say it;
    // otherwise one fixed sentence.
    std::string description() const override;

private:
    int code_;
    std::string message_;
    int systemErrno_;
};

}  // namespace lorvane::platform::sqlite
