// The cloud side of the synced preferences: change reports turned into keys and issues on a later
// main-thread job, and the shared key-value file between two machines, its quota, and a file
// from elsewhere that cannot be read, which is refused and left as it is.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "LorvaneAsync/ManualExecutor.h"
#include "Platform/cloud/CloudAccount.h"
#include "Platform/cloud/UbiquitousKeyValueStore.h"
#include "TamselPreferences/UbiquitousPreferenceStorage.h"
#include "support/RunOnEventLoop.h"
#include "support/ScratchFolder.h"

namespace tamsel {
namespace preference_cloud_storage_test {
namespace {

using lorvane::platform::KeyValueStoreChange;
using lorvane::platform::UbiquitousKeyValueStore;

// Two layers are tested here, each through its own entry point. The first two tests hand changes
// straight to UbiquitousPreferenceStorage::receive, which leaves a job on a ManualExecutor, so
// nothing is delivered until runUntilIdle. The SharedFileTest cases go one level lower: stores
// opened on one folder share a JSON file, and their didChangeExternally signals come through the
// event loop. Spies are therefore made before the write that should raise a signal, and spinUntil
// runs before a report is taken.
TEST(PreferenceCloudStorageTest, ChangeReportsBecomeKeysAndAnIssueOnALaterJob) {
    struct Case {
        const char* name;
        KeyValueStoreChange change;
        std::set<std::string> keys;
        std::optional<PreferenceCloudIssue> issue;
    };
    // The number is the reason: 2 sets quotaExceeded and 3 sets accountChanged, while 0, 1, an
    // unknown 9 and no reason at all leave no issue. Keys are passed on whatever the reason, and
    // missing keys arrive as an empty set.
    const Case cases[] = {
        {"no user information", {}, {}, std::nullopt},
        {"server change", {std::vector<std::string>{"a", "b"}, 0}, {"a", "b"}, std::nullopt},
        {"initial sync", {std::vector<std::string>{"a"}, 1}, {"a"}, std::nullopt},
        {"quota", {std::vector<std::string>{}, 2}, {}, PreferenceCloudIssue::quotaExceeded},
        {"account change keeps its keys", {std::vector<std::string>{"a"}, 3}, {"a"}, PreferenceCloudIssue::accountChanged},
        {"unknown reason", {std::vector<std::string>{"a"}, 9}, {"a"}, std::nullopt},
    };
    UbiquitousKeyValueStore store(std::nullopt, "org.lorvane.Lorvane");
    lorvane::async::ManualExecutor executor;
    UbiquitousPreferenceStorage storage(store, executor);
    std::optional<std::set<std::string>> received;
    storage.setOnExternalChange([&](const std::set<std::string>& keys) { received = keys; });
    for (const Case& c : cases) {
        // A quota issue stands before each case, so a case expecting nullopt passes only if its
        // own report clears it.
        storage.receive({std::vector<std::string>{"x"}, 2});
        executor.runUntilIdle();
        // After the reset, nullopt means the handler was not called, which differs from a call
        // with an empty set.
        received.reset();
        storage.receive(c.change);
        EXPECT_FALSE(received) << c.name << ": not inside the report";
        executor.runUntilIdle();
        EXPECT_EQ(received, c.keys) << c.name;
        EXPECT_EQ(storage.issue(), c.issue) << c.name;
    }

    // Without a handler the job must still record the issue. The last case above left none, so
    // quotaExceeded can only come from this report.
    storage.setOnExternalChange(nullptr);
    storage.receive({std::nullopt, 2});
    executor.runUntilIdle();
    EXPECT_EQ(storage.issue(), PreferenceCloudIssue::quotaExceeded);
}

// The job is queued while the storage lives and run after the block has destroyed it, so it must
// not call into the storage. The executor and the flag sit outside the block because both are used
// afterwards.
TEST(PreferenceCloudStorageTest, AReportForAStorageAlreadyGoneDoesNothing) {
    UbiquitousKeyValueStore store(std::nullopt, "org.lorvane.Lorvane");
    lorvane::async::ManualExecutor executor;
    bool called = false;
    {
        UbiquitousPreferenceStorage storage(store, executor);
        storage.setOnExternalChange([&](const std::set<std::string>&) { called = true; });
        storage.receive({std::vector<std::string>{"a"}, 0});
    }
    executor.runUntilIdle();
    EXPECT_FALSE(called);
}

class SharedFileTest : public ::testing::Test {
protected:
    // The scratch member is built before this body runs, so folder() already works here.
    SharedFileTest() {
        std::filesystem::create_directories(folder());
        lorvane::platform::CloudAccount(folder()).userRecordName();
    }
    std::filesystem::path folder() const { return scratch.path() / "cloud"; }
    // The file name repeats the identifier given to the stores; if the two differ, the tests read
    // a file no store writes.
    std::filesystem::path file() const { return folder() / "KeyValueStore" / "org.lorvane.Lorvane.json"; }

    lorvane::test::ScratchFolder scratch;
};

TEST_F(SharedFileTest, WhatOneMachineWritesTheOtherIsToldAbout) {
    UbiquitousKeyValueStore first(folder(), "org.lorvane.Lorvane");
    UbiquitousKeyValueStore second(folder(), "org.lorvane.Lorvane");
    QSignalSpy reports(&second, &UbiquitousKeyValueStore::didChangeExternally);
    // The length is explicit because a plain C string would end at the leading zero byte and store
    // nothing.
    first.setData("syncedPreference.v1.lorvane.background", std::string("\x00\x01", 2));
    EXPECT_TRUE(second.synchronize());
    EXPECT_EQ(second.data("syncedPreference.v1.lorvane.background"), std::string("\x00\x01", 2));
    ASSERT_TRUE(lorvane::testing::spinUntil([&] { return !reports.isEmpty(); }));
    const auto change = reports.takeFirst().at(0).value<KeyValueStoreChange>();
    EXPECT_EQ(change.reason, KeyValueStoreChange::serverChange);
    EXPECT_EQ(change.changedKeys, std::vector<std::string>{"syncedPreference.v1.lorvane.background"});
    EXPECT_EQ(second.identityToken(), first.identityToken());
    // Equality alone would also hold for two missing tokens.
    EXPECT_TRUE(second.identityToken());
}

TEST_F(SharedFileTest, OverTheQuotaNothingOfThisMachineIsWritten) {
    UbiquitousKeyValueStore store(folder(), "org.lorvane.Lorvane");
    store.setData("small", "1");
    const std::string before = lorvane::test::ScratchFolder::read(file());
    QSignalSpy reports(&store, &UbiquitousKeyValueStore::didChangeExternally);
    // This value fills the maximum by itself, so with the entry already stored the total is over
    // it.
    store.setData("large", std::string(UbiquitousKeyValueStore::maximumBytes, 'x'));
    EXPECT_EQ(lorvane::test::ScratchFolder::read(file()), before);
    ASSERT_TRUE(lorvane::testing::spinUntil([&] { return !reports.isEmpty(); }));
    EXPECT_EQ(reports.takeFirst().at(0).value<KeyValueStoreChange>().reason, KeyValueStoreChange::quotaViolationChange);
}

TEST_F(SharedFileTest, AnUnreadableSharedFileIsRefusedAndLeftAlone) {
    // Valid JSON, but the value is a number where the stores keep strings.
    lorvane::test::ScratchFolder::write(file(), "{\"key\": 12}");
    UbiquitousKeyValueStore store(folder(), "org.lorvane.Lorvane");
    store.setData("key", "mine");
    EXPECT_FALSE(store.synchronize());
    EXPECT_EQ(lorvane::test::ScratchFolder::read(file()), "{\"key\": 12}");
    // The refusal concerns the file only: the value set here stays readable from this store.
    EXPECT_EQ(store.data("key"), "mine");
}

}  // namespace
}  // namespace preference_cloud_storage_test
}  // namespace tamsel
