// The engine's failures keep their code and text; users see one fixed sentence.
#include "Platform/sqlite/SQLiteError.h"

namespace lorvane::platform::sqlite {

SQLiteError::SQLiteError(int code, std::string message) : code_(code), message_(std::move(message)) {}

std::string SQLiteError::description() const {
    return "The local database could not be read or written.";
}

}  // namespace lorvane::platform::sqlite
