// One SQLite connection, owned: opened on a file or in memory, closed when destroyed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "Platform/sqlite/Statement.h"

struct sqlite3;

namespace lorvane::platform::sqlite {

class Database {
public:
    // Opens (creating when missing) the database file; errors are SQLiteError.
    static Database openFile(const std::filesystem::path& file);
    // A private database that lives only as long as this connection.
    static Database openInMemory();

    ~Database();
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs one or more statements that return no rows.
    void execute(std::string_view sql);
    Statement prepare(std::string_view sql);

    // The value of a pragma that answers one integer ("user_version").
    std::int64_t pragmaInteger(std::string_view name);

    // Rows inserted, changed or deleted since the connection opened.
    std::int64_t totalChanges() const;
    bool isInTransaction() const;

    // Hands the pages this connection caches and does not use right now back to the heap: after a
    // read of a whole table, which would otherwise keep up to the cache's size resident.
    void releaseCachedPages();

    // The bytes of the main database's write-ahead log file: 0 when there is none (a database in
    // memory, another journal mode, a log removed at the last close).
    std::uintmax_t logFileSize() const;
    // Copies every page of the log into the database and empties the log file. False, with the
    // file as long as it was, while another connection reads pages only the log holds.
    bool checkpointAndEmptyLog();

    sqlite3* handle() const { return database_; }

private:
    explicit Database(sqlite3* database);

    sqlite3* database_ = nullptr;
};

}  // namespace lorvane::platform::sqlite
