// The sync coordinator over an in-memory record: collapsing requests, passes that follow each
// other, uploads only when the merge changed something, conflicts retried up to three uploads,
// account changes and missing accounts, local saves that land while an upload is in flight, and
// a claim a failing disk keeps after its upload.
#include <gtest/gtest.h>

#include "LorvaneAsync/ManualExecutor.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "Lorvane/storage/UserCloudCoordinator.h"
#include "StoreTestSupport.h"
#include "UserDataTestSupport.h"
#include "support/FailingSyncFiles.h"

#include <algorithm>

namespace lorvane::test {
namespace user_cloud_coordinator_test {
namespace {

using State = UserCloudSyncState;
using namespace std::chrono_literals;

class CoordinatorTest : public ::testing::Test {
protected:
    // The store in memory unless a location is given; the coordinator logs to `log`.
    explicit CoordinatorTest(const LocalStore::Location& location = LocalStore::Location::inMemory(),
                             Log log = Log("Storage", nullptr)) {
        int next = 0;
        // Its changes are made at 1000, by a clock of the test's.
        store = std::make_shared<LocalStore>(
            location, [next]() mutable { return uuid(70000 + ++next); }, Log("Storage", nullptr),
            [] { return Date(1000); });
        store->load();
        gateway = std::make_shared<MemoryGateway>(cloud);
        // The test writes the store itself; the coordinator reaches it through an idle writer.
        // Idle only once its thread has read ahead for the first save, which touches the store.
        writer = std::make_shared<StoreWriter>(store);
        writer->waitForQueue();
        coordinator = std::make_shared<UserCloudCoordinator>(
            writer, gateway, [this](std::shared_ptr<const UserSnapshot> snapshot, StoreWriter::Generation) { restored.push_back(*snapshot); },
            [this](State state) { states.push_back(state); }, executor, clock, std::move(log));
    }

    // Runs everything due now, the writer's work on the store included.
    void run() { runWithWriters(executor, {writer.get()}); }
    // Runs everything due now and after the debounce.
    void settle() {
        run();
        clock.advance(1s);
        run();
    }

    void saveLike(int n) {
        UserSnapshot snapshot = *store->lastSnapshot();
        snapshot.preferences.push_back(preference(n));
        store->save(snapshot);
    }

    const std::optional<UserCloudReplica>& remote() const { return cloud.replica; }

    ScratchFolder scratch;
    async::ManualExecutor executor;
    async::ManualClock clock{executor};
    MemoryCloud cloud;
    std::shared_ptr<LocalStore> store;
    std::shared_ptr<MemoryGateway> gateway;
    std::shared_ptr<StoreWriter> writer;
    std::shared_ptr<UserCloudCoordinator> coordinator;
    std::vector<UserSnapshot> restored;
    std::vector<State> states;
};

TEST_F(CoordinatorTest, RequestsWithinTheDebounceMakeOnePass) {
    saveLike(1);
    for (int i = 0; i < 10; ++i) coordinator->schedule();
    run();
    clock.advance(499ms);
    run();
    EXPECT_EQ(cloud.fetches, 0);
    EXPECT_EQ(states.back(), State::waiting);
    clock.advance(1ms);
    run();
    EXPECT_EQ(cloud.fetches, 1);
    EXPECT_EQ(cloud.saves, 1);
    EXPECT_EQ(states.back(), State::synchronized);
    EXPECT_FALSE(coordinator->hasTask());
    EXPECT_EQ(remote()->records().size(), 1u);
}

TEST_F(CoordinatorTest, ARequestDuringAPassStartsTheNextOneWithoutWaiting) {
    saveLike(1);
    cloud.beforeSave = [this] {
        cloud.beforeSave = nullptr;
        coordinator->schedule();
    };
    coordinator->schedule();
    settle();
    EXPECT_EQ(cloud.fetches, 2);
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states.back(), State::synchronized);
}

TEST_F(CoordinatorTest, NothingIsUploadedWhenTheRemoteReplicaAlreadyMatches) {
    coordinator->schedule();
    settle();
    EXPECT_EQ(cloud.saves, 0);
    EXPECT_EQ(restored.size(), 1u);
    EXPECT_EQ(states.back(), State::synchronized);
}

TEST_F(CoordinatorTest, ConflictsAreRetriedUpToThreeUploads) {
    struct Case {
        int conflicts;
        State end;
        int saves;
    };
    for (const Case c : {Case{1, State::synchronized, 1}, Case{2, State::synchronized, 1}, Case{3, State::failed, 0}}) {
        cloud.replica.reset();
        cloud.tag = 0;
        cloud.saves = 0;
        states.clear();
        saveLike(100 + c.conflicts);
        int left = c.conflicts;
        // Another device saves first, each time this one is about to.
        cloud.beforeSave = [this, &left] {
            if (left-- <= 0) return;
            cloud.replica = UserCloudReplica();
            ++cloud.tag;
        };
        coordinator->schedule();
        settle();
        EXPECT_EQ(states.back(), c.end) << c.conflicts;
        EXPECT_EQ(cloud.saves, c.saves) << c.conflicts;
        cloud.beforeSave = nullptr;
    }
}

TEST_F(CoordinatorTest, AChangeWhoseUploadARivalsSaveRefusedHoldsOverTheRivalsEarlierChange) {
    // Another machine dislikes song 1 at 999 and saves first; this one liked it at 1000, without
    // having seen that, and its first upload is refused. Both changes are of one counter, and the
    // other machine's identifier ranks above this one's: only the times tell which came last.
    int next = 0;
    auto rival = std::make_shared<LocalStore>(
        LocalStore::Location::inMemory(), [next]() mutable { return uuid(80000 + ++next); }, Log("Storage", nullptr),
        [] { return Date(999); });
    rival->load();
    UserSnapshot disliked;
    disliked.preferences.push_back(preference(1, TrackAffinity::disliked));
    rival->save(disliked);
    const UserCloudReplica rivals = rival->loadJournal().replica;

    saveLike(1);
    cloud.beforeSave = [this, &rivals] {
        cloud.beforeSave = nullptr;
        cloud.replica = rivals;
        ++cloud.tag;
    };
    coordinator->schedule();
    settle();
    EXPECT_EQ(states.back(), State::synchronized);
    EXPECT_EQ(store->lastSnapshot()->preferences, std::vector<TrackPreference>{preference(1)});
    ASSERT_TRUE(remote());
    ASSERT_EQ(remote()->records().size(), 1u);
    EXPECT_EQ(remote()->records().front().changedAt, Date(1000));
}

TEST_F(CoordinatorTest, AJournalOfAnotherAccountStopsEveryPass) {
    store->bindAccount("ACCOUNT-B");
    for (int pass = 0; pass < 2; ++pass) {
        coordinator->schedule();
        settle();
        EXPECT_EQ(states.back(), State::accountChanged);
    }
    EXPECT_EQ(cloud.fetches, 0);
    EXPECT_EQ(cloud.saves, 0);
}

TEST_F(CoordinatorTest, NoAccountWaitsAndKeepsTheFailure) {
    cloud.account.reset();
    coordinator->schedule();
    settle();
    EXPECT_EQ(states.back(), State::waiting);
    ASSERT_TRUE(coordinator->lastFailure());
    try {
        std::rethrow_exception(coordinator->lastFailure());
    } catch (const UserCloudGatewayError& error) {
        EXPECT_EQ(error, UserCloudGatewayError::unavailable());
    }
    cloud.account = "ACCOUNT-A";
    coordinator->schedule();
    settle();
    EXPECT_EQ(states.back(), State::synchronized);
    EXPECT_FALSE(coordinator->lastFailure());
}

TEST_F(CoordinatorTest, ALocalSaveDuringTheUploadAsksForAnotherPass) {
    saveLike(1);
    cloud.beforeSave = [this] {
        cloud.beforeSave = nullptr;
        saveLike(2);
    };
    coordinator->schedule();
    run();
    clock.advance(500ms);
    // The first pass ends waiting; the second starts at once and uploads the later like.
    run();
    EXPECT_EQ(cloud.saves, 2);
    EXPECT_EQ(remote()->records().size(), 2u);
    EXPECT_EQ(states.back(), State::synchronized);
    EXPECT_NE(std::find(states.begin(), states.end(), State::waiting), states.end());
}

TEST_F(CoordinatorTest, StopWhileWaitingEndsWithoutAPass) {
    coordinator->schedule();
    run();
    const auto before = states;
    coordinator->stop();
    settle();
    EXPECT_EQ(cloud.fetches, 0);
    EXPECT_EQ(states, before);
    EXPECT_FALSE(coordinator->hasTask());
}

TEST_F(CoordinatorTest, ARemoteReplicaThatBreaksTheRulesChangesNothingHere) {
    saveLike(1);
    const auto replica = store->loadJournal().replica;
    const auto snapshot = store->load();
    cloud.payload = R"({"schemaVersion":7,"records":[]})";
    coordinator->schedule();
    settle();
    EXPECT_EQ(states.back(), State::failed);
    EXPECT_EQ(store->loadJournal().replica, replica);
    EXPECT_EQ(store->load(), snapshot);
    EXPECT_TRUE(restored.empty());
    EXPECT_EQ(cloud.payload, R"({"schemaVersion":7,"records":[]})");
}

// A disk that fails writes, and the lines the coordinator logs; made before the store opens on it.
struct FailingDisk {
    FailingSyncFiles files;
    StoreFolder folder;
    std::shared_ptr<RecordingLogSink> lines = std::make_shared<RecordingLogSink>();
};

class CoordinatorOnAFailingDiskTest : protected FailingDisk, public CoordinatorTest {
protected:
    CoordinatorOnAFailingDiskTest()
        : CoordinatorTest(LocalStore::Location::folder(folder.directory()), Log("Storage", lines)) {}
};

TEST_F(CoordinatorOnAFailingDiskTest, AClaimTheDiskKeepsAfterItsUploadIsLoggedAndClearedByTheNextPass) {
    saveLike(1);
    // The disk fills while the upload is out: the save that clears the claim after it fails.
    cloud.beforeSave = [this] {
        cloud.beforeSave = nullptr;
        files.failWrites(true);
    };
    coordinator->schedule();
    settle();
    files.failWrites(false);
    EXPECT_EQ(cloud.saves, 1);
    EXPECT_EQ(remote()->records().size(), 1u);
    EXPECT_EQ(states.back(), State::synchronized);
    const std::vector<std::string> messages = lines->messages();
    const auto logged = std::find_if(messages.begin(), messages.end(), [](const std::string& line) {
        return line.find("The sync folder holds the changes this computer claimed, but clearing the claim failed; the "
                         "next sync meets them there: error=There isn’t enough space on the disk.") != std::string::npos;
    });
    EXPECT_NE(logged, messages.end()) << "logged: " << ::testing::PrintToString(messages);
    EXPECT_FALSE(store->loadJournal().notUploaded.empty()) << "the claim was not kept";

    // The next pass meets the claimed change in the sync folder and clears the claim.
    coordinator->schedule();
    settle();
    EXPECT_EQ(cloud.saves, 1);
    EXPECT_TRUE(store->loadJournal().notUploaded.empty());
    EXPECT_EQ(remote()->records().size(), 1u);
}

}  // namespace
}  // namespace user_cloud_coordinator_test
}  // namespace lorvane::test
