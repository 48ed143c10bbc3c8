// Incremental blob writes through the engine's blob handle.
#include "Platform/sqlite/Blob.h"

#include <sqlite3.h>

#include <limits>

#include "Platform/sqlite/SQLiteError.h"

namespace lorvane::platform::sqlite {

// Opens a blob of one existing row in the main database for reading and writing, and writes bytes
// into it in place. The handle cannot change the blob's length, so the row must already hold one
// of the final size. A failed open is cleaned up here, since the destructor does not run when a
// constructor throws.
Blob::Blob(sqlite3* database, const char* table, const char* column, std::int64_t rowID) : database_(database) {
    const int result = sqlite3_blob_open(database_, "main", table, column, rowID, 1, &blob_);
    if (result != SQLITE_OK) {
        SQLiteError error = SQLiteError::last(database_, result);
        sqlite3_blob_close(blob_);
        blob_ = nullptr;
        throw error;
    }
}

Blob::~Blob() { sqlite3_blob_close(blob_); }

std::size_t Blob::size() const { return static_cast<std::size_t>(sqlite3_blob_bytes(blob_)); }

void Blob::write(std::size_t offset, std::string_view bytes) {
    constexpr auto most = static_cast<std::size_t>(std::numeric_limits<int>::max());
    // Both values are bounded first, so their sum cannot wrap and the casts to int below keep
    // their value. With a size of 10, offset 8 takes 2 bytes but not 3.
    if (offset > most || bytes.size() > most || offset + bytes.size() > size()) {
        throw SQLiteError(SQLITE_ERROR, "blob write past its end");
    }
    const int result = sqlite3_blob_write(blob_, bytes.data(), static_cast<int>(bytes.size()), static_cast<int>(offset));
    if (result != SQLITE_OK) throw SQLiteError::last(database_, result);
}

}  // namespace lorvane::platform::sqlite
