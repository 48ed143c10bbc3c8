// A writer process saving the cloud record over and over while this process reads it, as a
// second machine's sync would: every read finds a whole record with its payload, however the two
// interleave. Real processes on a real folder with every save flushed to disk, so the run takes
// seconds (about twenty under the sanitizers on a busy machine); nothing in it waits on a timer.
// The number of saves is what it takes to catch the fault: a save that removes the payload it
// replaces at once fails about one read in three hundred here, a few in every run of this length.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "LorvaneAsync/ManualExecutor.h"
#include "LorvaneAsync/Spawn.h"
#include "Lorvane/storage/AppleUserCloudGateway.h"
#include "Platform/FileSystemError.h"
#include "Platform/cloud/CloudAccount.h"
#include "Platform/cloud/CloudDatabase.h"
#include "StoreTestSupport.h"

namespace lorvane::test {
namespace cloud_folder_race_test {
namespace {

constexpr int saves = 200;

template <class T>
T await(async::ManualExecutor& executor, async::Task<T> task) {
    auto handle = async::spawn(executor, std::move(task));
    executor.runUntilIdle();
    return handle.get();
}

// The replica of the n-th save: one liked song per save so far, under revision n.
UserCloudReplica replicaOf(int n) {
    UserSnapshot snapshot;
    snapshot.schemaVersion = UserSnapshot::currentSchemaVersion;
    for (int i = 1; i <= n % 20 + 1; ++i) snapshot.preferences.push_back(preference(i));
    return UserCloudReplica::fromSnapshot(snapshot, UserCloudRevision{static_cast<std::uint64_t>(n), uuid(1)});
}

[[noreturn]] void writer(const std::filesystem::path& cloud, const std::filesystem::path& temporary,
                         const std::string& account) {
    try {
        async::ManualExecutor executor;
        AppleUserCloudGateway gateway(cloud, temporary);
        for (int n = 1; n <= saves; ++n) {
            const auto fetched = await(executor, gateway.fetchReplica(account));
            await(executor, gateway.saveReplica(replicaOf(n), fetched.changeTag, account));
        }
    } catch (...) {
        ::_exit(3);
    }
    ::_exit(0);
}

TEST(CloudFolderRaceTest, AReaderRacingAWriterNeverMissesThePayload) {
    ScratchFolder scratch;
    const std::filesystem::path cloud = scratch.path() / "cloud";
    const std::filesystem::path temporary = scratch.path() / "tmp";
    std::filesystem::create_directories(cloud);
    std::filesystem::create_directories(temporary);
    const std::string account = platform::CloudAccount(cloud).userRecordName();

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) writer(cloud, temporary, account);

    async::ManualExecutor executor;
    AppleUserCloudGateway reader(cloud, temporary);
    int reads = 0;
    std::set<std::string> tags;
    std::vector<std::string> failures;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        try {
            const auto fetched = await(executor, reader.fetchReplica(account));
            if (fetched.changeTag) tags.insert(*fetched.changeTag);
        } catch (const platform::FileSystemError& error) {
            failures.push_back(error.path().string() + ": " + error.description());
        } catch (const Error& error) {
            failures.push_back(error.domain() + " " + std::to_string(error.code()) + ": " + error.description());
        }
        ++reads;
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer failed: " << status;

    EXPECT_EQ(failures, std::vector<std::string>()) << failures.size() << " of " << reads << " reads failed";
    // The reads did race the saves: they saw many records, not only the first or the last.
    EXPECT_GT(tags.size(), 10u) << reads << " reads";
    std::cout << "[ figures  ] " << saves << " saves, " << reads << " reads, " << tags.size() << " records seen, "
              << failures.size() << " failed\n";

    // What remains: the record, its payload and the payload it replaced.
    const auto record = platform::CloudDatabase::containerFolder(cloud, "iCloud.org.lorvane.Lorvane") / "user-data-v1";
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(record)) left.insert(entry.path().filename().string());
    EXPECT_EQ(left.size(), 3u) << ::testing::PrintToString(left);
    EXPECT_TRUE(left.count("record.json"));
    EXPECT_TRUE(std::filesystem::is_empty(temporary));
    EXPECT_EQ(await(executor, reader.fetchReplica(account)).replica, replicaOf(saves));
}

}  // namespace
}  // namespace cloud_folder_race_test
}  // namespace lorvane::test
