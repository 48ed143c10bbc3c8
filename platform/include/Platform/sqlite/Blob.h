// One stored blob opened for writing in place: bytes are overwritten where they lie, so only the
// pages they touch are written; the blob's length never changes this way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct sqlite3;
struct sqlite3_blob;

namespace lorvane::platform::sqlite {

class Blob {
public:
    // The blob in `column` of the row `rowID` of `table` (a NULL or missing one is SQLiteError).
    Blob(sqlite3* database, const char* table, const char* column, std::int64_t rowID);
    ~Blob();
    Blob(const Blob&) = delete;
    Blob& operator=(const Blob&) = delete;

    std::size_t size() const;
    // Overwrites bytes from `offset`; writing past the end is SQLiteError and writes nothing.
    void write(std::size_t offset, std::string_view bytes);

private:
    sqlite3* database_;
    sqlite3_blob* blob_ = nullptr;
};

}  // namespace lorvane::platform::sqlite
