// Prepared statements over the SQLite C interface; every failing call becomes an SQLiteError.
#include "Platform/sqlite/Statement.h"

#include <sqlite3.h>

#include <utility>

#include "Platform/sqlite/SQLiteError.h"

namespace lorvane::platform::sqlite {

namespace {

// Wraps one prepared statement: bind values, step through the rows and read their columns, then
// reset before the next use. Parameters count from 1 and columns from 0. The connection is
// borrowed, and is used to fetch the error text when a call fails. A moved-from statement holds
// null, which finalizing ignores.
[[noreturn]] void fail(sqlite3* database, int result) {
    throw SQLiteError::last(database, result);
}

}  // namespace

Statement::Statement(sqlite3* database, std::string_view sql) : database_(database) {
    // The persistent flag tells SQLite that the statement will be kept and reused. Only the first
    // statement in the text is compiled, and the null last argument drops where the rest begins.
    const int result = sqlite3_prepare_v3(database, sql.data(), static_cast<int>(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
    if (result != SQLITE_OK) fail(database_, result);
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement::Statement(Statement&& other) noexcept
    : database_(std::exchange(other.database_, nullptr)), statement_(std::exchange(other.statement_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(statement_);
        database_ = std::exchange(other.database_, nullptr);
        statement_ = std::exchange(other.statement_, nullptr);
    }
    return *this;
}

void Statement::check(int result) const {
    // Suits the bind calls only: a successful step returns SQLITE_ROW or SQLITE_DONE, which this
    // would treat as failures.
    if (result != SQLITE_OK) fail(database_, result);
}

Statement& Statement::bind(int index, std::int64_t value) {
    check(sqlite3_bind_int64(statement_, index, value));
    return *this;
}

Statement& Statement::bind(int index, double value) {
    check(sqlite3_bind_double(statement_, index, value));
    return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's buffer may go
    // away before step.
    check(sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes) {
    // A zero-length blob must stay a blob, not become NULL.
    if (bytes.empty()) {
        check(sqlite3_bind_zeroblob(statement_, index, 0));
    } else {
        check(sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
    }
    return *this;
}

Statement& Statement::bindNull(int index) {
    check(sqlite3_bind_null(statement_, index));
    return *this;
}

Statement& Statement::bind(int index, std::optional<double> value) {
    return value ? bind(index, *value) : bindNull(index);
}

bool Statement::step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    // The statement must not stay mid-run after a failure, or its next use would repeat the error.
    sqlite3_reset(statement_);
    fail(database_, result);
}

void Statement::run() {
    // Rows are stepped over unread. If a step throws, the reset below is skipped and the bindings
    // stay, as step itself only rewinds the statement.
    while (step()) {
    }
    reset();
}

void Statement::reset() {
    // The result is ignored because it only repeats the failure of the last step, which step has
    // already thrown.
    sqlite3_reset(statement_);
    // Rewinding alone keeps the old values; once cleared, a parameter that is not bound again is
    // NULL.
    sqlite3_clear_bindings(statement_);
}

bool Statement::isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

std::int64_t Statement::int64(int column) const { return sqlite3_column_int64(statement_, column); }

double Statement::real(int column) const { return sqlite3_column_double(statement_, column); }

std::optional<double> Statement::optionalReal(int column) const {
    // Tested before reading, because SQLite converts NULL to 0.0 and the two could not be told
    // apart afterwards.
    if (isNull(column)) return std::nullopt;
    return real(column);
}

std::string Statement::text(int column) const { return std::string(bytes(column)); }

// The view points into SQLite's memory and ends with the next step, reset or finalize, or a type
// conversion of the same column; text() makes a copy that lasts.
std::string_view Statement::bytes(int column) const {
    // The pointer is fetched before the size, since fetching it may convert the value and change
    // its length.
    const void* data = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    // SQLite gives a null pointer for a zero-length blob as well as for NULL, so both come back
    // empty; isNull tells them apart.
    if (data == nullptr || size <= 0) return {};
    return {static_cast<const char*>(data), static_cast<std::size_t>(size)};
}

}  // namespace lorvane::platform::sqlite
