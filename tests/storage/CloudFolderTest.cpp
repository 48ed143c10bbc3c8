// The stand-ins over the user's chosen cloud folder and the container's preferences: typed
// defaults, the folder's account, the record database with its compare-and-swap, and the
// replica gateway over them, which refuses whatever it cannot take and leaves it where it is.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "LorvaneAsync/ManualBackgroundWork.h"
#include "LorvaneAsync/ManualExecutor.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/storage/UserCloudError.h"
#include "Lorvane/storage/AppleUserCloudGateway.h"
#include "Lorvane/storage/UserCloudGatewayError.h"
#include "Platform/cloud/CloudAccount.h"
#include "Platform/cloud/CloudDatabase.h"
#include "Platform/cloud/CloudDatabaseError.h"
#include "Platform/cloud/CloudFolder.h"
#include "Platform/defaults/Defaults.h"
#include "StoreTestSupport.h"

namespace lorvane::test {
namespace cloud_folder_test {
namespace {

using platform::CloudDatabaseError;

// What is in a folder, by name, size and time of change: enough to see that nothing was
// written, replaced or removed, without reading files of 32 MiB.
std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> stateOf(
    const std::filesystem::path& folder) {
    std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> items;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // The key is the full path, and a folder counts as size 0 because file_size() has no
        // meaningful answer for one. Folders still matter: their time of change moves when an
        // entry is added or removed. The root folder itself is not listed, only what lies below
        // it.
        items[entry.path().string()] = {entry.is_regular_file() ? entry.file_size() : 0, entry.last_write_time()};
    }
    return items;
}

// Runs one task to its end on an executor of its own. Nothing here runs background work, so it
// suits tasks that finish on the executor alone; one waiting for a ManualBackgroundWork would
// still be unfinished at get(). get() also rethrows what the task threw, which the tests that
// expect an error rely on.
template <class T>
T await(async::Task<T> task) {
    async::ManualExecutor executor;
    auto handle = async::spawn(executor, std::move(task));
    executor.runUntilIdle();
    return handle.get();
}

TEST(CloudFolderTest, DefaultsKeepTypedValues) {
    ScratchFolder scratch;
    {
        // This object is gone before the second one opens the same suite, so the values checked
        // below are those left in the folder, not those still held by the object that set them.
        platform::Defaults defaults(scratch.path(), "suite");
        // The length has to be given: the bytes start with a zero, and without the 2 the string
        // would end there and be empty. 0xFF never occurs in UTF-8, so the value also shows that
        // data need not be text.
        defaults.setData("data", std::string("\x00\xFF", 2));
        defaults.setString("text", "Zoë");
        // Negative and with a fraction that a binary floating-point number holds exactly, so the
        // value read back can be compared for equality.
        defaults.setDate("date", Date(-12.25));
        defaults.setBoolean("flag", true);
        defaults.setInteger("count", -3);
        defaults.setString("gone", "x");
        defaults.remove("gone");
    }
    platform::Defaults defaults(scratch.path(), "suite");
    EXPECT_EQ(defaults.data("data"), std::string("\x00\xFF", 2));
    EXPECT_EQ(defaults.string("text"), "Zoë");
    EXPECT_EQ(defaults.date("date"), Date(-12.25));
    EXPECT_EQ(defaults.boolean("flag"), true);
    EXPECT_EQ(defaults.integer("count"), -3);
    EXPECT_EQ(defaults.string("gone"), std::nullopt);
    // Another type under the key reads as none.
    EXPECT_EQ(defaults.data("text"), std::nullopt);
    // A stored true is not read as the integer 1.
    EXPECT_EQ(defaults.integer("flag"), std::nullopt);
}

TEST(CloudFolderTest, AnUnreadableSuiteIsSetAsideAndTheSuiteStartsEmpty) {
    ScratchFolder scratch;
    // The JSON itself is well formed; what cannot be read is the number 12 where the entry for
    // data should be. One such entry sets the whole file aside.
    ScratchFolder::write(scratch.path() / "suite.json", R"({"key": {"data": 12}})");
    platform::Defaults defaults(scratch.path(), "suite");
    EXPECT_EQ(defaults.data("key"), std::nullopt);
    ASSERT_TRUE(defaults.setAside());
    // The file set aside keeps its text unchanged, so nothing the user had is lost when the suite
    // starts again.
    EXPECT_EQ(ScratchFolder::read(*defaults.setAside()), R"({"key": {"data": 12}})");
    defaults.setBoolean("key", false);
    // A new object reads the suite again from the folder. Comparing the optional with false also
    // tells a stored false from no value, since an empty optional is not equal to false.
    EXPECT_EQ(platform::Defaults(scratch.path(), "suite").boolean("key"), false);
}

TEST(CloudFolderTest, TheChosenFolder) {
    ScratchFolder scratch;
    QProcessEnvironment none;
    QProcessEnvironment chosen;
    chosen.insert("LORVANE_CLOUD_FOLDER", "/from/environment");
    EXPECT_EQ(platform::CloudFolder::configured(scratch.path(), none), std::nullopt);
    ScratchFolder::write(scratch.path() / "cloud-folder.json", R"({"path": "/from/file/"})");
    // The path is taken as written: as filesystem paths, "/from/file/" and "/from/file" are not
    // equal.
    EXPECT_EQ(platform::CloudFolder::configured(scratch.path(), none), std::filesystem::path("/from/file/"));
    // The file still names its own folder here, so this shows that the environment goes before the
    // file.
    EXPECT_EQ(platform::CloudFolder::configured(scratch.path(), chosen), std::filesystem::path("/from/environment"));
    ScratchFolder::write(scratch.path() / "cloud-folder.json", R"({"path": "relative"})");
    // A relative path counts as no choice at all; it is not resolved against the folder the file
    // is in.
    EXPECT_EQ(platform::CloudFolder::configured(scratch.path(), none), std::nullopt);
}

TEST(CloudFolderTest, TheFoldersAccount) {
    ScratchFolder scratch;
    using Status = platform::CloudAccountStatus;
    EXPECT_EQ(platform::CloudAccount(std::nullopt).status(), Status::noAccount);
    // A folder that is chosen but not there differs from none chosen: the first may come back, as
    // a mounted drive does, so it is unavailable and not without an account.
    EXPECT_EQ(platform::CloudAccount(scratch.path() / "unmounted").status(), Status::temporarilyUnavailable);
    platform::CloudAccount account(scratch.path());
    EXPECT_EQ(account.status(), Status::available);
    // Asking for the token does not create an identity. The order matters: userRecordName() below
    // makes one, and from then on the token equals it.
    EXPECT_EQ(account.identityToken(), std::nullopt);
    const std::string identity = account.userRecordName();
    EXPECT_TRUE(UUID::parse(identity));
    // A second object over the same folder gets the same identity, so it is kept in the folder and
    // machines sharing that folder share the account.
    EXPECT_EQ(platform::CloudAccount(scratch.path()).userRecordName(), identity);
    EXPECT_EQ(account.identityToken(), identity);

    ScratchFolder::write(scratch.path() / "account.json", R"({"userRecordName": "../../elsewhere"})");
    // The same object gave a valid name above, so it reads the file again at each call. A name
    // that is not a UUID throws here, while identityToken() answers none, and neither replaces the
    // file with a new identity.
    EXPECT_THROW(account.userRecordName(), CloudDatabaseError);
    EXPECT_EQ(account.identityToken(), std::nullopt);
    EXPECT_EQ(ScratchFolder::read(scratch.path() / "account.json"), R"({"userRecordName": "../../elsewhere"})");
}

TEST(CloudFolderTest, SavesSucceedOnlyOverTheRecordTheyWereBasedOn) {
    ScratchFolder scratch;
    platform::CloudDatabase database(scratch.path() / "db");
    try {
        database.fetch("user-data-v1");
        ADD_FAILURE();
    } catch (const CloudDatabaseError& error) {
        EXPECT_EQ(error.errorCode(), CloudDatabaseError::Code::unknownItem);
    }
    ScratchFolder::write(scratch.path() / "asset", "one");
    // No change tag: the record is based on nothing, which is right only while none of that name
    // exists. The save gives back a record carrying its first tag.
    platform::CloudRecord record{"T", "user-data-v1", std::nullopt, {}, {{"payload", scratch.path() / "asset"}}};
    record.fields["kept"] = "as it was";
    const auto first = database.save(record);
    ASSERT_TRUE(first.recordChangeTag);
    const auto fetched = database.fetch("user-data-v1");
    EXPECT_EQ(fetched.fields["kept"], "as it was");
    EXPECT_EQ(ScratchFolder::read(fetched.assets.at("payload")), "one");

    ScratchFolder::write(scratch.path() / "asset", "two");
    // The copy keeps the tag of the first record. That makes the save below valid once; repeated
    // with the same `next`, it is based on a record since replaced and fails, and the error
    // carries the record now there, with the second tag.
    platform::CloudRecord next = fetched;
    next.assets["payload"] = scratch.path() / "asset";
    const auto second = database.save(next);
    try {
        database.save(next);
        ADD_FAILURE();
    } catch (const CloudDatabaseError& error) {
        EXPECT_EQ(error.errorCode(), CloudDatabaseError::Code::serverRecordChanged);
        ASSERT_TRUE(error.serverRecord());
        EXPECT_EQ(error.serverRecord()->recordChangeTag, second.recordChangeTag);
    }
    EXPECT_EQ(ScratchFolder::read(database.fetch("user-data-v1").assets.at("payload")), "two");

    // The payload replaced stays for whoever read the record before, until the next save; files
    // the database did not name stay for good.
    EXPECT_EQ(ScratchFolder::read(fetched.assets.at("payload")), "one");
    // Named just like a payload of the database, but never recorded by it. A clean-up that went by
    // the file name alone would remove it in the save below.
    const auto stranger = scratch.path() / "db" / "user-data-v1" / "00000000-0000-4000-8000-000000000001.payload";
    ScratchFolder::write(stranger, "someone else's");
    ScratchFolder::write(scratch.path() / "asset", "three");
    // `next` still carries the first tag, so it must be fetched again or the third save would be
    // refused like the repeated one.
    next = database.fetch("user-data-v1");
    next.assets["payload"] = scratch.path() / "asset";
    const auto third = database.save(next);
    // Each save removes the payload before the one it replaces: the second left "one" in place,
    // and the third removes "one", keeps "two" for late readers and adds "three".
    EXPECT_FALSE(std::filesystem::exists(fetched.assets.at("payload")));
    EXPECT_EQ(ScratchFolder::read(second.assets.at("payload")), "two");
    EXPECT_EQ(ScratchFolder::read(third.assets.at("payload")), "three");
    EXPECT_TRUE(std::filesystem::exists(stranger));
}

class GatewayTest : public ::testing::Test {
protected:
    GatewayTest() {
        // The cloud folder must exist before the account is asked for, since a missing folder is
        // an unavailable account. userRecordName() then writes the identity that each test passes
        // to its gateways.
        std::filesystem::create_directories(cloud());
        std::filesystem::create_directories(temporary());
        account = platform::CloudAccount(cloud()).userRecordName();
    }
    std::filesystem::path cloud() const { return scratch.path() / "cloud"; }
    std::filesystem::path temporary() const { return scratch.path() / "tmp"; }
    std::filesystem::path recordFolder() const {
        return platform::CloudDatabase::containerFolder(cloud(), "iCloud.org.lorvane.Lorvane") / "user-data-v1";
    }
    // Puts a record there as another machine would have left it.
    void leave(const std::string& recordJSON, const std::string& payload) {
        // The record may name another payload, or none: the payload always goes to TAG.payload.
        // std::ofstream creates no folders, so the record's folder must exist by the next line;
        // the temporary stream closes at the end of its statement, so the bytes are there before a
        // gateway reads.
        ScratchFolder::write(recordFolder() / "record.json", recordJSON);
        std::ofstream(recordFolder() / "TAG.payload", std::ios::binary) << payload;
    }

    ScratchFolder scratch;
    std::string account;
};

TEST_F(GatewayTest, FirstSyncThenSaveThenFetch) {
    AppleUserCloudGateway gateway(cloud(), temporary());
    EXPECT_EQ(await(gateway.accountIdentity()), account);
    // A folder without a record is a first sync, not an error: the replica is empty, and the
    // missing tag is what the first save passes on.
    const auto empty = await(gateway.fetchReplica(account));
    EXPECT_EQ(empty.replica, UserCloudReplica());
    EXPECT_EQ(empty.changeTag, std::nullopt);
    const auto replica = UserCloudReplica::fromSnapshot(sampleSnapshot(), UserCloudRevision{1, uuid(1)});
    await(gateway.saveReplica(replica, std::nullopt, account));
    ASSERT_TRUE(gateway.fetched());
    EXPECT_TRUE(std::filesystem::is_empty(temporary()));

    AppleUserCloudGateway other(cloud(), temporary());
    const auto fetched = await(other.fetchReplica(account));
    EXPECT_EQ(fetched.replica, replica);
    EXPECT_EQ(fetched.changeTag, gateway.fetched()->recordChangeTag);

    // This one saves first; the other's save, based on the same read, is a conflict.
    await(gateway.saveReplica(UserCloudReplica(), gateway.fetched()->recordChangeTag, account));
    try {
        await(other.saveReplica(replica, fetched.changeTag, account));
        ADD_FAILURE();
    } catch (const UserCloudGatewayError& error) {
        EXPECT_EQ(error, UserCloudGatewayError::conflict());
    }
    try {
        // A tag that matches no record gives the same conflict as an outdated one.
        await(other.saveReplica(replica, std::string("another tag"), account));
        ADD_FAILURE();
    } catch (const UserCloudGatewayError& error) {
        EXPECT_EQ(error, UserCloudGatewayError::conflict());
    }
    EXPECT_TRUE(std::filesystem::is_empty(temporary()));
    // The gateway serves only the folder's own account; another name is refused with
    // UserCloudError, not as a conflict.
    EXPECT_THROW(await(other.fetchReplica("another account")), UserCloudError);
}

// The payload grows with the user's data: given work, the gateway reads, decodes, encodes and
// writes it there, and the calling task only takes the result.
TEST_F(GatewayTest, GivenWorkThePayloadIsReadAndWrittenOnlyThere) {
    async::ManualBackgroundWork work;
    async::ManualExecutor executor;
    AppleUserCloudGateway gateway(cloud(), temporary(), &work);
    const auto replica = UserCloudReplica::fromSnapshot(sampleSnapshot(), UserCloudRevision{1, uuid(1)});

    const auto before = stateOf(scratch.path());
    auto saving = async::spawn(executor, gateway.saveReplica(replica, std::nullopt, account));
    // Runs the save until it hands its work over. Until runWaiting() does that work, the folders
    // are untouched and the gateway has no record.
    executor.runUntilIdle();
    EXPECT_FALSE(saving.isFinished());
    EXPECT_EQ(stateOf(scratch.path()), before);
    EXPECT_FALSE(gateway.fetched());
    ASSERT_EQ(work.runWaiting(), 1u);
    // The work is done, but the task resumes only on its executor, so this second run is what lets
    // it take the result and finish.
    executor.runUntilIdle();
    ASSERT_TRUE(saving.isFinished());
    saving.get();
    ASSERT_TRUE(gateway.fetched());

    AppleUserCloudGateway other(cloud(), temporary(), &work);
    auto fetching = async::spawn(executor, other.fetchReplica(account));
    executor.runUntilIdle();
    EXPECT_FALSE(fetching.isFinished());
    EXPECT_FALSE(other.fetched());
    ASSERT_EQ(work.runWaiting(), 1u);
    executor.runUntilIdle();
    ASSERT_TRUE(fetching.isFinished());
    const auto fetched = fetching.get();
    EXPECT_EQ(fetched.replica, replica);
    EXPECT_EQ(fetched.changeTag, gateway.fetched()->recordChangeTag);
    ASSERT_TRUE(other.fetched());

    // A save refused by the store of records leaves the base it was given: the next save over
    // the newer record still succeeds.
    AppleUserCloudGateway inCall(cloud(), temporary());
    // This gateway was given no work and so finishes within await(). Its save moves the record on,
    // which leaves the tag `other` fetched one save behind.
    await(inCall.fetchReplica(account));
    await(inCall.saveReplica(UserCloudReplica(), inCall.fetched()->recordChangeTag, account));
    auto conflicting = async::spawn(executor, other.saveReplica(replica, fetched.changeTag, account));
    executor.runUntilIdle();
    work.runWaiting();
    executor.runUntilIdle();
    ASSERT_TRUE(conflicting.isFinished());
    EXPECT_THROW(conflicting.get(), UserCloudGatewayError);
    EXPECT_EQ(other.fetched()->recordChangeTag, fetched.changeTag);
    EXPECT_TRUE(std::filesystem::is_empty(temporary()));
}

TEST_F(GatewayTest, WhatCannotBeTakenIsRefusedAndLeftAsItWas) {
    const std::string record = R"({"recordType":"LorvaneUserSnapshot","recordName":"user-data-v1","recordChangeTag":"TAG","assets":{"payload":"TAG.payload"}})";
    // These are 32 bytes, so the first case adds limit - 32 spaces and the second one more. JSON
    // allows spaces after the value, so both would decode and only the size decides between them.
    const std::string minimal = R"({"schemaVersion":2,"records":[]})";
    const std::uintmax_t limit = AppleUserCloudGateway::maximumPayloadBytes;
    struct Case {
        const char* name;
        std::string record;
        std::string payload;
        std::string error;
    };
    const Case cases[] = {
        {"exactly the limit", record, minimal + std::string(limit - minimal.size(), ' '), "none"},
        {"one byte over", record, minimal + std::string(limit + 1 - minimal.size(), ' '), "invalidPayload"},
        {"no payload field",
         R"({"recordType":"LorvaneUserSnapshot","recordName":"user-data-v1","recordChangeTag":"TAG"})", minimal,
         "invalidPayload"},
        {"another record type",
         R"({"recordType":"Other","recordName":"user-data-v1","recordChangeTag":"TAG","assets":{"payload":"TAG.payload"}})",
         minimal, "invalidPayload"},
        {"another schema", record, R"({"schemaVersion":3,"records":[]})", "journal"},
        // Damage in the sync folder, whatever the reader found first.
        {"malformed payload", record, "{", "invalidPayload"},
        {"malformed record", "{", minimal, "invalidPayload"},
        {"payload missing for good",
         R"({"recordType":"LorvaneUserSnapshot","recordName":"user-data-v1","recordChangeTag":"TAG","assets":{"payload":"GONE.payload"}})",
         minimal, "database"},
        {"asset outside its folder",
         R"({"recordType":"LorvaneUserSnapshot","recordName":"user-data-v1","recordChangeTag":"TAG","assets":{"payload":"../x"}})",
         minimal, "invalidPayload"},
    };
    for (const Case& c : cases) {
        leave(c.record, c.payload);
        const auto before = stateOf(scratch.path());
        // A new gateway for each case, so that a record fetched in an earlier one cannot make the
        // check of fetched() below pass or fail.
        AppleUserCloudGateway gateway(cloud(), temporary());
        std::string error = "none";
        try {
            await(gateway.fetchReplica(account));
        } catch (const UserCloudGatewayError& e) {
            // No case expects "gateway", nor "decoding" below: an error that arrives as one of
            // these fails the comparison and shows in the message which kind came through.
            error = e == UserCloudGatewayError::invalidPayload() ? "invalidPayload" : "gateway";
        } catch (const UserCloudError&) {
            error = "journal";
        } catch (const json::DecodingError&) {
            error = "decoding";
        } catch (const CloudDatabaseError&) {
            error = "database";
        }
        EXPECT_EQ(error, c.error) << c.name;
        // A refused record is not kept as the base for a later save.
        EXPECT_EQ(gateway.fetched().has_value(), c.error == "none") << c.name;
        EXPECT_TRUE(stateOf(scratch.path()) == before) << c.name;
    }
}

TEST_F(GatewayTest, WithoutAUsableFolderThereIsNoAccount) {
    AppleUserCloudGateway unmounted(scratch.path() / "unmounted", temporary());
    EXPECT_THROW(await(unmounted.accountIdentity()), UserCloudGatewayError);
    const std::optional<std::string> release = "org.lorvane.Lorvane";
    // The one combination that gives a gateway; each line below changes a single argument of it
    // and gets none.
    EXPECT_TRUE(makeUserCloudGateway(release, false, cloud(), temporary()));
    EXPECT_FALSE(makeUserCloudGateway(release, true, cloud(), temporary()));
    EXPECT_FALSE(makeUserCloudGateway(std::string("org.lorvane.Lorvane.dev"), false, cloud(), temporary()));
    EXPECT_FALSE(makeUserCloudGateway(std::nullopt, false, cloud(), temporary()));
    EXPECT_FALSE(makeUserCloudGateway(release, false, std::nullopt, temporary()));
}

}  // namespace
}  // namespace cloud_folder_test
}  // namespace lorvane::test
