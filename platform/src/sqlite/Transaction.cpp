// BEGIN IMMEDIATE on construction, ROLLBACK on destruction unless committed.
#include "Platform/sqlite/Transaction.h"

#include "Platform/sqlite/Database.h"

namespace lorvane::platform::sqlite {

Transaction::Transaction(Database& database) : database_(&database) { database_->execute("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
    if (!open_) return;
    try {
        rollback();
    } catch (...) {
        // A failed rollback already ended the transaction; nothing more can be done in a destructor.
    }
}

void Transaction::commit() {
    database_->execute("COMMIT");
    open_ = false;
}

void Transaction::rollback() {
    open_ = false;
    // SQLite may already have rolled back by itself after some errors (a full disk, for instance).
    if (database_->isInTransaction()) database_->execute("ROLLBACK");
}

}  // namespace lorvane::platform::sqlite
