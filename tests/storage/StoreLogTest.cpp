// The store's write-ahead log after saves that write much: emptied on the saving connection, so the
// close that ends a quit has no long log to copy and delete; and a save that cannot empty it (a
// reader still at an older commit) still stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "Lorvane/storage/StoreContext.h"
#include "Platform/sqlite/Statement.h"
#include "StoreTestSupport.h"

namespace lorvane {
namespace store_log_test {
namespace {

using namespace test;

// Few songs with long titles: megabytes of rows, written fast under the sanitizers.
UserSnapshot largeLibrary(int first, int count) {
    UserSnapshot snapshot = sampleSnapshot();
    snapshot.library.clear();
    for (int n = first; n < first + count; ++n) {
        Track track = song(n);
        track.title = std::string(40'000, char('a' + n % 26)) + std::to_string(n);
        snapshot.library.push_back(std::move(track));
    }
    return snapshot;
}

std::uintmax_t logBytes(const StoreFolder& folder) {
    std::error_code missing;
    const std::uintmax_t size = std::filesystem::file_size(folder.directory() / "Lorvane.store-wal", missing);
    return missing ? 0 : size;
}

std::unique_ptr<LocalStore> openLogging(const StoreFolder& folder, std::shared_ptr<RecordingLogSink> sink) {
    return std::make_unique<LocalStore>(LocalStore::Location::folder(folder.directory()), [] { return uuid(1); },
                                        Log("Storage", std::move(sink)));
}

TEST(StoreLog, SavesThatWriteMuchLeaveAShortLog) {
    struct Save {
        const char* name;
        UserSnapshot snapshot;
    };
    const Save saves[] = {
        {"a large library into an empty store", largeLibrary(0, 300)},
        {"every song replaced", largeLibrary(1'000, 300)},
        {"a small change after", [] {
             UserSnapshot changed = largeLibrary(1'000, 300);
             changed.pins = {pin(4)};
             return changed;
         }()},
        {"the library emptied", sampleSnapshot()},
    };
    StoreFolder folder;
    const auto sink = std::make_shared<RecordingLogSink>();
    const std::unique_ptr<LocalStore> store = openLogging(folder, sink);
    for (const Save& save : saves) {
        SCOPED_TRACE(save.name);
        store->save(save.snapshot);
        EXPECT_LE(logBytes(folder), StoreContext::largestKeptLog);
        EXPECT_TRUE(folder.open()->load() == save.snapshot);
    }
    EXPECT_TRUE(sink->messages().empty());
}

// Another connection inside a read sees the commit before the large save: the log cannot be
// emptied under it, and the save is kept all the same; the next large save empties it.
TEST(StoreLog, AReaderAtAnOlderCommitKeepsTheLogUntilALaterSave) {
    StoreFolder folder;
    const auto sink = std::make_shared<RecordingLogSink>();
    const std::unique_ptr<LocalStore> store = openLogging(folder, sink);
    store->save(sampleSnapshot());
    const UserSnapshot large = largeLibrary(0, 300);
    {
        platform::sqlite::Database reader = folder.inspect();
        reader.execute("BEGIN");
        platform::sqlite::Statement count = reader.prepare("SELECT count(*) FROM StorageEntityRecord");
        ASSERT_TRUE(count.step());
        store->save(large);
        EXPECT_GT(logBytes(folder), StoreContext::largestKeptLog);
        count.reset();
        reader.execute("COMMIT");
    }
    EXPECT_TRUE(folder.open()->load() == large);
    ASSERT_EQ(sink->messages().size(), 1u);
    EXPECT_EQ(sink->messages().front(), "Store's log left long: another connection reads from it");

    const UserSnapshot replaced = largeLibrary(1'000, 300);
    store->save(replaced);
    EXPECT_LE(logBytes(folder), StoreContext::largestKeptLog);
    EXPECT_TRUE(folder.open()->load() == replaced);
}

}  // namespace
}  // namespace store_log_test
}  // namespace lorvane
