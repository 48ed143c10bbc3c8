// The journal the store keeps in memory between saves is dropped as soon as another connection
// commits, even when that commit lands in the instant right after the store's own commit.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string_view>

#include "StoreTestSupport.h"

namespace lorvane {
namespace local_store_journal_cache_test {
namespace {

using namespace test;

// Runs an action once, right after the next COMMIT of a connection opened while this object
// lives has finished and released its lock: where another program's write can slip in between
// a commit and the statement that follows it.
class AfterNextCommit {
public:
    AfterNextCommit() {
        current() = this;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&install));
    }
    ~AfterNextCommit() {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&install));
        current() = nullptr;
    }
    AfterNextCommit(const AfterNextCommit&) = delete;
    AfterNextCommit& operator=(const AfterNextCommit&) = delete;

    void arm(std::function<void()> action) { action_ = std::move(action); }

private:
    // The C callbacks carry no context of their own.
    static AfterNextCommit*& current() {
        static AfterNextCommit* instance = nullptr;
        return instance;
    }

    static int install(sqlite3* database, char**, const sqlite3_api_routines*) {
        sqlite3_trace_v2(database, SQLITE_TRACE_PROFILE, &finished, nullptr);
        return SQLITE_OK;
    }

    static int finished(unsigned, void*, void* statement, void*) {
        AfterNextCommit* self = current();
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        if (self == nullptr || !self->action_ || sql == nullptr || std::string_view(sql) != "COMMIT") return 0;
        const auto action = std::exchange(self->action_, nullptr);
        action();
        return 0;
    }

    std::function<void()> action_;
};

TEST(LocalStoreJournalCache, AccountBoundRightAfterTheStoresCommitIsKept) {
    StoreFolder folder;
    folder.open()->save(sampleSnapshot());
    auto other = folder.open();

    AfterNextCommit hook;
    auto store = folder.open();
    store->load();
    hook.arm([&] { other->bindAccount("_elsewhere"); });
    UserSnapshot withoutPins = sampleSnapshot();
    withoutPins.pins.clear();
    store->save(withoutPins);
    ASSERT_EQ(folder.open()->loadJournal().accountID, "_elsewhere");

    UserSnapshot withoutPlaylists = withoutPins;
    withoutPlaylists.playlists.clear();
    store->save(withoutPlaylists);
    EXPECT_EQ(folder.open()->loadJournal().accountID, "_elsewhere");
}

}  // namespace
}  // namespace local_store_journal_cache_test
}  // namespace lorvane
