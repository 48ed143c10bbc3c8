// A write transaction that rolls back unless committed: every change inside it lands together or not at all.
#pragma once

namespace lorvane::platform::sqlite {

class Database;

class Transaction {
public:
    // Begins at once with the write lock taken, so a commit cannot fail for want of it.
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    // Discards every change made since the transaction began.
    void rollback();

private:
    Database* database_;
    bool open_ = true;
};

}  // namespace lorvane::platform::sqlite
