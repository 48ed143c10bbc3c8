// AppleUserCloudGateway: the replica kept as the file asset "payload" of the record
// "user-data-v1" (type "LorvaneUserSnapshot") in the cloud folder's private database, read and
// written only up to 32 MiB, and saved only over the record this gateway last read or saved.
#pragma once

#include <exception>
#include <filesystem>
#include <memory>
#include <type_traits>
#include <optional>
#include <string>

#include "LorvaneAsync/BackgroundWork.h"
#include "Lorvane/storage/UserCloudGateway.h"
#include "LorvaneCore/foundation/Date.h"
#include "Platform/cloud/CloudAccount.h"
#include "Platform/cloud/CloudDatabase.h"
#include "Platform/cloud/CloudRecord.h"

namespace lorvane {

class AppleUserCloudGateway final : public UserCloudGateway {
public:
    static constexpr std::string_view releaseBundleIdentifier = "org.lorvane.Lorvane";
    static constexpr std::string_view recordName = "user-data-v1";
    static constexpr std::string_view recordType = "LorvaneUserSnapshot";
    static constexpr std::string_view payloadField = "payload";
    static constexpr std::uintmax_t maximumPayloadBytes = 33'554'432;

    // The container is "iCloud." + the release bundle identifier in the cloud folder; payload
    // files are written to `temporaryFolder` and removed after each save. Reading, decoding,
    // encoding and writing the payload run through `work` (which outlives the gateway) when given,
    // in the call otherwise: the payload grows with the user's data.
    AppleUserCloudGateway(std::optional<std::filesystem::path> cloudFolder, std::filesystem::path temporaryFolder,
                          async::BackgroundWork* work = nullptr);

    async::Task<std::string> accountIdentity() override;
    async::Task<Fetched> fetchReplica(std::string expectedAccount) override;
    async::Task<void> saveReplica(UserCloudReplica replica, std::optional<std::string> changeTag,
                                  std::string expectedAccount) override;

    // Whether `name`, at the top of the temporary folder, is one the gateway gives its files:
    // "<UUID>" for a payload, "<UUID>.tmp-<UUID>" while it is written. An upload killed before
    // its end leaves them; files of other names are not the gateway's.
    static bool isUploadFileName(const std::string& name);

    // The record last read or saved; the base of the next save.
    const std::optional<platform::CloudRecord>& fetched() const { return fetched_; }

private:
    // What a read or a save works on, copied into the job: the job may outlive the gateway.
    struct Place {
        platform::CloudAccount account;
        std::optional<platform::CloudDatabase> database;
        std::filesystem::path temporaryFolder;

        std::string currentAccount() const;
        void expectAccount(const std::string& expected) const;
    };
    // A read: the replica, and the record it came from (none when there is no record yet).
    struct Read {
        Fetched fetched;
        std::optional<platform::CloudRecord> record;
    };
    // Reads the record and its payload; while a payload is missing the record is read again, a few
    // times at most.
    static Read fetchOnce(Place& place, const std::string& expectedAccount, int readsLeft);
    static constexpr int readsAfterALostPayload = 3;
    // A save: the stored record, and the failure of the account check after it, if any (the
    // record is stored all the same, and is the base of the next save).
    struct Saved {
        platform::CloudRecord record;
        std::exception_ptr afterwards;
    };
    // Saves over `base` (none for a first record).
    static Saved saveOver(Place& place, const UserCloudReplica& replica,
                                          const std::optional<platform::CloudRecord>& base,
                                          const std::string& expectedAccount);
    // Runs `function` through the work, or in the call without one.
    template <class Function>
    async::Task<std::invoke_result_t<Function&>> elsewhere(Function function);

    Place place_;
    async::BackgroundWork* work_;
    std::optional<platform::CloudRecord> fetched_;
};

// No gateway unless the application runs under its release identifier, outside sample mode, with
// a cloud folder chosen.
std::unique_ptr<AppleUserCloudGateway> makeUserCloudGateway(const std::optional<std::string>& bundleIdentifier,
                                                            bool sampleMode,
                                                            const std::optional<std::filesystem::path>& cloudFolder,
                                                            const std::filesystem::path& temporaryFolder,
                                                            async::BackgroundWork* work = nullptr);

}  // namespace lorvane
