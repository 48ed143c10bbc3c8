// The error of every SQLite call: the engine's result code and message, for the caller to pass on.
#pragma once

#include <string>

#include "LorvaneCore/foundation/Error.h"

namespace lorvane::platform::sqlite {

class SQLiteError final : public Error {
public:
    SQLiteError(int code, std::string message);

    // The extended result code (SQLITE_CONSTRAINT_UNIQUE, SQLITE_IOERR_WRITE, ...).
    int code() const override { return code_; }
    std::string domain() const override { return "lorvane.platform.sqlite.SQLiteError"; }
    // The engine's own text, for diagnostics only.
    const std::string& message() const { return message_; }

    std::string description() const override;

private:
    int code_;
    std::string message_;
};

}  // namespace lorvane::platform::sqlite
