// The SQLite wrapper: transactions that roll back unless committed, blobs kept exact, and
// failures reported with the engine's code while the statement stays usable.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "Platform/sqlite/Database.h"
#include "Platform/sqlite/SQLiteError.h"
#include "Platform/sqlite/Transaction.h"

namespace lorvane::platform::sqlite {
namespace sq_lite_test {
namespace {

std::int64_t count(Database& database) {
    auto statement = database.prepare("SELECT COUNT(*) FROM item");
    statement.step();
    return statement.int64(0);
}

class SQLiteTest : public ::testing::Test {
protected:
    SQLiteTest() { database.execute("CREATE TABLE item (key TEXT NOT NULL UNIQUE, data BLOB, at REAL)"); }
    Database database = Database::openInMemory();
};

TEST_F(SQLiteTest, TransactionRollsBackUnlessCommitted) {
    {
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
    insert.bind(1, std::string_view("empty")).bindBlob(2, "").bind(3, std::optional<double>()).run();
    insert.bind(1, std::string_view("bytes")).bindBlob(2, std::string_view("a\0b", 3)).bind(3, 0.1).run();

    auto select = database.prepare("SELECT data, at FROM item ORDER BY key");
    ASSERT_TRUE(select.step());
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
        EXPECT_EQ(error.code(), SQLITE_CONSTRAINT_UNIQUE);
    }
    insert.reset();
    insert.bind(1, std::string_view("b")).run();
    EXPECT_EQ(count(database), 2);
    EXPECT_THROW(database.prepare("SELECT nothing FROM nowhere"), SQLiteError);
}

}  // namespace
}  // namespace sq_lite_test
}  // namespace lorvane::platform::sqlite
