// The SQLite wrapper: transactions that roll back unless committed, blobs kept exact, failures
// reported with the engine's code while the statement stays usable, and a read's cached pages let go.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "Platform/sqlite/Database.h"
#include "Platform/sqlite/SQLiteError.h"
#include "Platform/sqlite/Transaction.h"
#include "support/ScratchFolder.h"

namespace lorvane::platform::sqlite {
namespace sq_lite_test {
namespace {

// Counts the rows of the test table, which is how the tests see whether a write has taken hold.
// The fixture opens an in-memory database with one table, and its tests write through prepared
// statements or plain execution and then read back. The cache test works on a database file
// instead, because the pages it lets go must be readable again from somewhere.
std::int64_t count(Database& database) {
    auto statement = database.prepare("SELECT COUNT(*) FROM item");
    statement.step();
    return statement.int64(0);
}

class SQLiteTest : public ::testing::Test {
protected:
    // The database member is built before this body runs, so the table can be created here. Each
    // test has its own fixture and so starts with an empty table.
    SQLiteTest() { database.execute("CREATE TABLE item (key TEXT NOT NULL UNIQUE, data BLOB, at REAL)"); }
    Database database = Database::openInMemory();
};

TEST_F(SQLiteTest, TransactionRollsBackUnlessCommitted) {
    {
        // Nothing commits this one, so its destructor at the end of the block rolls the insert
        // back. That is also why the same unique key can be inserted again further down.
        Transaction transaction(database);
        database.execute("INSERT INTO item (key) VALUES ('a')");
        EXPECT_TRUE(database.isInTransaction());
    }
    EXPECT_FALSE(database.isInTransaction());
    EXPECT_EQ(count(database), 0);

    Transaction transaction(database);
    database.execute("INSERT INTO item (key) VALUES ('a')");
    transaction.commit();
    EXPECT_EQ(count(database), 1);
}

TEST_F(SQLiteTest, ValuesReadBackExactly) {
    auto insert = database.prepare("INSERT INTO item (key, data, at) VALUES (?, ?, ?)");
    // The empty blob and the empty optional must stay apart: the first is stored as zero bytes,
    // the second as NULL. A successful run leaves the statement ready for the next binding.
    insert.bind(1, std::string_view("empty")).bindBlob(2, "").bind(3, std::optional<double>()).run();
    insert.bind(1, std::string_view("bytes")).bindBlob(2, std::string_view("a\0b", 3)).bind(3, 0.1).run();

    auto select = database.prepare("SELECT data, at FROM item ORDER BY key");
    ASSERT_TRUE(select.step());
    // Ordered by key, bytes comes before empty. The length 3 is given because a view made from the
    // bare literal would end at the zero byte.
    EXPECT_EQ(select.bytes(0), std::string_view("a\0b", 3));
    EXPECT_EQ(select.optionalReal(1), 0.1);
    ASSERT_TRUE(select.step());
    EXPECT_FALSE(select.isNull(0));
    EXPECT_EQ(select.bytes(0), "");
    EXPECT_EQ(select.optionalReal(1), std::nullopt);
    EXPECT_FALSE(select.step());
}

TEST_F(SQLiteTest, FailureCarriesTheEngineCodeAndLeavesTheStatementReusable) {
    auto insert = database.prepare("INSERT INTO item (key) VALUES (?)");
    insert.bind(1, std::string_view("a")).run();
    try {
        insert.bind(1, std::string_view("a")).run();
        FAIL() << "a second row with the same key was accepted";
    } catch (const SQLiteError& error) {
        // This is SQLite's extended code, which tells a unique key from other constraints; the
        // primary code would be only SQLITE_CONSTRAINT.
        EXPECT_EQ(error.code(), SQLITE_CONSTRAINT_UNIQUE);
    }
    // SQLite refuses to bind to a statement that has been stepped and not reset, so the failed run
    // is cleared first.
    insert.reset();
    insert.bind(1, std::string_view("b")).run();
    EXPECT_EQ(count(database), 2);
    // An unknown table is reported when the statement is prepared, before any step.
    EXPECT_THROW(database.prepare("SELECT nothing FROM nowhere"), SQLiteError);
}

// A read of a whole table fills the connection's cache up to its size; let go, the pages no
// longer stand in the heap, and the table still reads whole from the file.
TEST(SQLiteCache, PagesOfAFinishedReadAreReleased) {
    const test::ScratchFolder folder;
    Database database = Database::openFile(folder.path() / "cache.sqlite");
    // A negative cache size counts in KiB, so 8192 KiB leaves room for the whole table of about 4
    // MB.
    database.execute("PRAGMA cache_size = -8192; CREATE TABLE item (key TEXT NOT NULL UNIQUE, data BLOB)");
    {
        Transaction transaction(database);
        auto insert = database.prepare("INSERT INTO item (key, data) VALUES (?, ?)");
        const std::string payload(2000, 'x');
        // The string made by to_string lives until the end of the full expression, so the bound
        // view is still valid while run executes.
        for (int row = 0; row < 2000; ++row) insert.bind(1, std::string_view(std::to_string(row))).bindBlob(2, payload).run();
        transaction.commit();
    }
    const auto cacheUsed = [&database] {
        int used = 0;
        int highest = 0;
        sqlite3_db_status(database.handle(), SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
        return used;
    };
    std::int64_t bytes = 0;
    {
        // The statement ends with this block, so no open read holds on to pages when they are
        // released.
        auto select = database.prepare("SELECT data FROM item");
        while (select.step()) bytes += static_cast<std::int64_t>(select.bytes(0).size());
    }
    ASSERT_EQ(bytes, 2000 * 2000);
    // Makes sure the cache did fill; otherwise the low figure after the release would prove
    // nothing.
    ASSERT_GT(cacheUsed(), 2'000'000);

    database.releaseCachedPages();
    EXPECT_LT(cacheUsed(), 200'000);
    EXPECT_EQ(count(database), 2000);
}

}  // namespace
}  // namespace sq_lite_test
}  // namespace lorvane::platform::sqlite
