// A writer process killed at random instants while it saves settings, saves the store (through
// the store's writer thread, killed between a save's publication and its commit as often as
// after), now and then empties it as the reset does, and syncs through the cloud folder (the
// merge on the writer's thread; every other writer queues its saves while a pass's merge is out,
// with another machine's pin in the folder for it to bring in): whatever it reported as done before it died is still there, a
// reported reset is not undone by a later sync, and every file it left loads. Two hundred real processes each write to disk and are killed, so the
// test takes minutes; nothing in it waits on a timer.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <random>
#include <sstream>
#include <set>

#include <QCoreApplication>

#include "LorvaneAsync/ManualClock.h"
#include "LorvaneAsync/ManualExecutor.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/storage/UserCloudValue.h"
#include "Lorvane/storage/AppleUserCloudGateway.h"
#include "Lorvane/storage/SettingsStore.h"
#include "Lorvane/storage/UserCloudCoordinator.h"
#include "Platform/cloud/CloudAccount.h"
#include "StoreTestSupport.h"
#include "UserDataTestSupport.h"

namespace lorvane::test {
namespace killed_writer_test {
namespace {

using namespace std::chrono_literals;

constexpr int kills = 200;

struct Folders {
    std::filesystem::path root;
    std::filesystem::path settings() const { return root / "settings"; }
    std::filesystem::path store() const { return root / "store"; }
    std::filesystem::path cloud() const { return root / "cloud"; }
    std::filesystem::path temporary() const { return root / "tmp"; }
};

void report(int fd, char what, int index) {
    const std::string line = std::string(1, what) + " " + std::to_string(index) + "\n";
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(5);
}

// Tells the test why a sync pass did not end synchronized, as the writer's last line, and ends.
[[noreturn]] void failed(int fd, UserCloudSyncState state, const std::exception_ptr& failure) {
    std::string why = "no failure";
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        why = error.what();
    } catch (...) {
        why = "a failure that is not an exception";
    }
    const std::string line = "F " + std::to_string(static_cast<int>(state)) + " " + why + "\n";
    [[maybe_unused]] const auto written = ::write(fd, line.data(), line.size());
    ::_exit(4);
}

// Every so many steps the writer empties the store instead of liking a song.
bool resetsAt(int index) { return index % 7 == 0; }

// The writer: settings, then a like in the store (or the store emptied), then a sync; each
// reported once it returned, the like and the reset once their commit's outcome said durable
// (and, before that, once queued).
[[noreturn]] void writer(const Folders& folders, int firstIndex, int fd) {
    // Half the writers, so the test stays within its minutes.
    const bool duringPasses = (firstIndex / 1000) % 2 == 0;
    try {
        SettingsStore settings(SettingsStore::Location::folder(folders.settings()), nullptr, {});
        auto store = std::make_shared<LocalStore>(LocalStore::Location::folder(folders.store()));
        UserSnapshot snapshot = store->load();
        auto storeWriter = std::make_shared<StoreWriter>(store);
        int saved = 0;
        QObject::connect(storeWriter.get(), &StoreWriter::committed, [&](quint64, std::exception_ptr error) {
            if (error) ::_exit(6);
            report(fd, resetsAt(saved) ? 'R' : 'L', saved);
        });
        async::ManualExecutor executor;
        async::ManualClock clock(executor);
        UserCloudSyncState state = UserCloudSyncState::notConfigured;
        // The generation of what the last merge stored: the rows each save is made from are of it.
        StoreWriter::Generation merged = 0;
        auto gateway = std::make_shared<AppleUserCloudGateway>(folders.cloud(), folders.temporary());
        auto coordinator = std::make_shared<UserCloudCoordinator>(
            storeWriter, gateway,
            [&merged](std::shared_ptr<const UserSnapshot>, StoreWriter::Generation generation) { merged = generation; },
            [&state](UserCloudSyncState next) { state = next; }, executor, clock);
        for (int index = firstIndex;; ++index) {
            SettingsEnvelope envelope;
            envelope.ratingsSyncedAt = Date(index);
            settings.save(envelope, false);
            report(fd, 'S', index);

            if (resetsAt(index)) {
                snapshot = UserSnapshot();
            } else {
                snapshot = storeWriter->lendStore([](LocalStore& stored) { return stored.load(); });
                snapshot.preferences.push_back(preference(index));
            }
            saved = index;
            const StoreWriter::Generation madeIn = merged;
            if (duringPasses) {
                // The pass starts and goes on until its merge is out on the writer's thread: the save
                // made from the rows before it is queued behind it, and carried over onto what it stores.
                coordinator->schedule();
                clock.advance(1s);
                executor.runUntilIdle();
                storeWriter->waitForQueue();
                QCoreApplication::processEvents();
                executor.runUntilIdle();
            }
            // Told before it is queued: a reset killed before its report may still have been committed.
            if (resetsAt(index)) report(fd, 'Q', index);
            storeWriter->enqueue(std::make_shared<const UserSnapshot>(snapshot), madeIn);
            report(fd, 'P', index);
            storeWriter->waitForQueue();
            storeWriter->deliverOutcomes();

            // As the user data does after each save it syncs: another pass carries it, once the
            // one whose merge it was queued behind has ended.
            runWithWriters(executor, {storeWriter.get()});
            coordinator->schedule();
            clock.advance(1s);
            runWithWriters(executor, {storeWriter.get()});
            if (state != UserCloudSyncState::synchronized) failed(fd, state, coordinator->lastFailure());
            report(fd, 'C', index);
        }
    } catch (...) {
        ::_exit(3);
    }
}

struct Reported {
    int settings = 0;
    // Why the writer ended on its own, when it did.
    std::string failure;
    std::set<int> liked;
    std::set<int> synced;
    // The last reset that may have happened (queued), the last reported durable, and the last
    // one a reported sync followed.
    int resetQueued = 0;
    int reset = 0;
    int syncedReset = 0;
};

// Whether `index`'s like must be there (true), must be gone (false), or may be either (none),
// given the last reset known to be kept there and the last one that may have happened anywhere.
std::optional<bool> expectedLike(int index, int resetKept, int resetQueued) {
    if (index < resetKept) return false;
    if (index > resetQueued) return true;
    return std::nullopt;
}

// Reads lines until `wanted` arrived (or the pipe ends), then kills the writer and takes in what
// it had written before it died.
void runWriterUntil(const Folders& folders, int firstIndex, int wanted, Reported& reported) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        writer(folders, firstIndex, fds[1]);
    }
    ::close(fds[1]);
    std::string buffer;
    int lines = 0;
    bool killed = false;
    char chunk[256];
    for (;;) {
        const ssize_t count = ::read(fds[0], chunk, sizeof chunk);
        if (count <= 0) break;
        buffer.append(chunk, static_cast<std::size_t>(count));
        for (char c : std::string_view(chunk, static_cast<std::size_t>(count))) lines += c == '\n';
        if (!killed && lines >= wanted) {
            ::kill(child, SIGKILL);
            killed = true;
        }
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::istringstream in(buffer);
    char what;
    int index;
    while (in >> what >> index) {
        if (what == 'F') std::getline(in, reported.failure);
        if (what == 'S') reported.settings = index;
        if (what == 'L') reported.liked.insert(index);
        if (what == 'Q') reported.resetQueued = index;
        if (what == 'R') reported.reset = index;
        if (what == 'C') {
            reported.synced.insert(index);
            reported.syncedReset = reported.reset;
        }
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended on its own: " << status << " (sync state, why: " << reported.failure << ")";
}

bool holdsPreference(const std::vector<TrackPreference>& preferences, int index) {
    return std::any_of(preferences.begin(), preferences.end(),
                       [&](const TrackPreference& preference) { return preference.track.id == songID(index); });
}

// Another machine pins card `n` in the folder, with a revision newer than any there, for the
// writer's next merge to bring in.
void pinFromAnotherMachine(const Folders& folders, int n) {
    async::ManualExecutor executor;
    AppleUserCloudGateway gateway(folders.cloud(), folders.temporary());
    const std::string account = platform::CloudAccount(folders.cloud()).userRecordName();
    auto fetching = async::spawn(executor, gateway.fetchReplica(account));
    executor.runUntilIdle();
    const UserCloudGateway::Fetched fetched = fetching.get();
    std::vector<UserCloudRecord> records = fetched.replica.records();
    std::uint64_t highest = 0;
    for (const auto& record : records) highest = std::max(highest, record.revision.counter);
    const PinnedResource pinned = pin(n);
    std::erase_if(records, [&](const UserCloudRecord& record) { return record.identity == cloudIdentity(pinned); });
    records.push_back(UserCloudRecord::checked(cloudIdentity(pinned), UserCloudRevision{highest + 1, uuid(2)}, 0, pinned));
    auto saving = async::spawn(executor, gateway.saveReplica(UserCloudReplica(2, std::move(records)), fetched.changeTag, account));
    executor.runUntilIdle();
    saving.get();
}

UserCloudReplica fetchRemote(const Folders& folders) {
    async::ManualExecutor executor;
    AppleUserCloudGateway gateway(folders.cloud(), folders.temporary());
    const std::string account = platform::CloudAccount(folders.cloud()).userRecordName();
    auto handle = async::spawn(executor, gateway.fetchReplica(account));
    executor.runUntilIdle();
    return handle.get().replica;
}

TEST(KilledWriterTest, AKilledWriterLosesNothingItReportedAndLeavesFilesThatLoad) {
    ScratchFolder scratch;
    const Folders folders{scratch.path()};
    std::filesystem::create_directories(folders.cloud());
    std::filesystem::create_directories(folders.temporary());
    platform::CloudAccount(folders.cloud()).userRecordName();
    std::mt19937 random(16);
    Reported reported;

    for (int kill = 0; kill < kills; ++kill) {
        pinFromAnotherMachine(folders, kill);
        runWriterUntil(folders, kill * 1000 + 1, 1 + static_cast<int>(random() % 5), reported);
        if (::testing::Test::HasFatalFailure()) return;

        SettingsStore settings(SettingsStore::Location::folder(folders.settings()), nullptr, {});
        const SettingsEnvelope envelope = settings.load(false);
        if (reported.settings > 0) {
            ASSERT_TRUE(envelope.ratingsSyncedAt) << kill;
            EXPECT_GE(envelope.ratingsSyncedAt->timeIntervalSinceReferenceDate(), reported.settings) << kill;
        }
        const UserSnapshot snapshot = LocalStore(LocalStore::Location::folder(folders.store())).load();
        // A like is kept unless a reset since emptied the store: no sync brings it back.
        for (int index : reported.liked) {
            const std::optional<bool> expected = expectedLike(index, reported.reset, reported.resetQueued);
            if (expected) {
                ASSERT_EQ(holdsPreference(snapshot.preferences.toVector(), index), *expected)
                    << kill << " " << index << " reset " << reported.reset;
            }
        }
        if (!reported.synced.empty()) {
            const UserCloudReplica remote = fetchRemote(folders);
            std::vector<TrackPreference> synced;
            for (const auto& record : remote.records()) {
                if (const auto* value = record.value ? record.value->getIf<TrackPreference>() : nullptr) {
                    synced.push_back(*value);
                }
            }
            // What a reported sync carried stays in the cloud, and a reset it carried stays too.
            for (int index : reported.liked) {
                if (index > *reported.synced.rbegin()) continue;
                const std::optional<bool> expected = expectedLike(index, reported.syncedReset, reported.resetQueued);
                if (expected) {
                    ASSERT_EQ(holdsPreference(synced, index), *expected)
                        << kill << " " << index << " reset " << reported.syncedReset;
                }
            }
        }
    }
}

}  // namespace
}  // namespace killed_writer_test
}  // namespace lorvane::test
