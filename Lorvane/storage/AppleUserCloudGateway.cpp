// The replica's transport over the folder-backed database: the account read again after every
// step, payload size held to the limit before and after reading, saves tied to the last read.
#include "Lorvane/storage/AppleUserCloudGateway.h"

#include <chrono>

#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/storage/UserCloudError.h"
#include "Lorvane/storage/UserCloudGatewayError.h"
#include "Platform/AtomicFile.h"
#include "Platform/FileSystemError.h"
#include "Platform/cloud/CloudDatabaseError.h"

namespace lorvane {

using platform::CloudDatabaseError;

namespace {

std::string containerIdentifier() { return "iCloud." + std::string(AppleUserCloudGateway::releaseBundleIdentifier); }

// Removes the payload file however the save ends.
struct TemporaryPayload {
    std::filesystem::path file;
    ~TemporaryPayload() {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
};

// The gateway's own names: "<UUID>" for a payload, "<UUID>.tmp-<UUID>" while it is written.
bool isUploadFileName(const std::string& name) {
    constexpr std::size_t uuidLength = 36;
    const auto isUUID = [](std::string_view text) {
        const auto parsed = UUID::parse(text);
        return parsed && parsed->uuidString() == text;
    };
    if (name.size() == uuidLength) return isUUID(name);
    const std::string_view text(name);
    return name.size() == 2 * uuidLength + 5 && text.substr(uuidLength, 5) == ".tmp-" &&
           isUUID(text.substr(0, uuidLength)) && isUUID(text.substr(uuidLength + 5));
}

}  // namespace

AppleUserCloudGateway::AppleUserCloudGateway(std::optional<std::filesystem::path> cloudFolder,
                                             std::filesystem::path temporaryFolder)
    : account_(cloudFolder), temporaryFolder_(std::move(temporaryFolder)) {
    if (cloudFolder) database_.emplace(platform::CloudDatabase::containerFolder(*cloudFolder, containerIdentifier()));
}

std::string AppleUserCloudGateway::currentAccount() const {
    if (account_.status() != platform::CloudAccountStatus::available || !database_) {
        throw UserCloudGatewayError::unavailable();
    }
    return account_.userRecordName();
}

void AppleUserCloudGateway::expectAccount(const std::string& expected) const {
    if (currentAccount() != expected) throw UserCloudError(UserCloudError::Case::accountChanged);
}

async::Task<std::string> AppleUserCloudGateway::accountIdentity() { co_return currentAccount(); }

async::Task<UserCloudGateway::Fetched> AppleUserCloudGateway::fetchReplica(std::string expectedAccount) {
    co_return fetchOnce(expectedAccount, readsAfterALostPayload);
}

UserCloudGateway::Fetched AppleUserCloudGateway::fetchOnce(const std::string& expectedAccount, int readsLeft) {
    expectAccount(expectedAccount);
    platform::CloudRecord record;
    try {
        record = database_->fetch(std::string(recordName));
    } catch (const CloudDatabaseError& error) {
        if (error.errorCode() == CloudDatabaseError::Code::assetFileNotFound && readsLeft > 0) {
            return fetchOnce(expectedAccount, readsLeft - 1);
        }
        if (error.errorCode() != CloudDatabaseError::Code::unknownItem) throw;
        expectAccount(expectedAccount);
        fetched_.reset();
        return Fetched{UserCloudReplica(UserCloudReplica::currentSchemaVersion, {}), std::nullopt};
    }
    expectAccount(expectedAccount);
    // Whatever the folder holds came from another machine: checked before anything is used.
    const auto payload = record.assets.find(std::string(payloadField));
    if (record.recordType != recordType || payload == record.assets.end()) throw UserCloudGatewayError::invalidPayload();
    // A payload gone between reading the record and reading the file was replaced twice by
    // another program's saves meanwhile: the record is read again. A program held off the processor
    // can miss again while the other saves back to back, so a few reads are allowed before failing.
    std::error_code failed;
    const auto size = std::filesystem::file_size(payload->second, failed);
    if (failed == std::errc::no_such_file_or_directory && readsLeft > 0) return fetchOnce(expectedAccount, readsLeft - 1);
    if (failed) throw platform::FileSystemError(failed, payload->second);
    if (size > maximumPayloadBytes) throw UserCloudGatewayError::invalidPayload();
    const auto contents = platform::AtomicFile::read(payload->second, maximumPayloadBytes);
    if (contents.oversized) throw UserCloudGatewayError::invalidPayload();
    if (!contents.bytes) {
        if (readsLeft > 0) return fetchOnce(expectedAccount, readsLeft - 1);
        throw platform::FileSystemError(std::make_error_code(std::errc::no_such_file_or_directory), payload->second);
    }
    UserCloudReplica replica = json::decodeText<UserCloudReplica>(*contents.bytes);
    fetched_ = record;
    return Fetched{std::move(replica), record.recordChangeTag};
}

async::Task<void> AppleUserCloudGateway::saveReplica(UserCloudReplica replica, std::optional<std::string> changeTag,
                                                     std::string expectedAccount) {
    saveOver(replica, changeTag, expectedAccount);
    co_return;
}

void AppleUserCloudGateway::saveOver(const UserCloudReplica& replica, const std::optional<std::string>& changeTag,
                                     const std::string& expectedAccount) {
    expectAccount(expectedAccount);
    const std::optional<std::string> remembered = fetched_ ? fetched_->recordChangeTag : std::nullopt;
    if (remembered != changeTag) throw UserCloudGatewayError::conflict();
    const std::string bytes = json::encodeText(replica);
    if (bytes.size() > maximumPayloadBytes) throw UserCloudGatewayError::invalidPayload();

    TemporaryPayload payload{temporaryFolder_ / UUID::random().uuidString()};
    platform::AtomicFile::write(payload.file, bytes);
    platform::CloudRecord record;
    if (fetched_) {
        record = *fetched_;
    } else {
        record.recordType = recordType;
        record.recordName = recordName;
    }
    record.assets.insert_or_assign(std::string(payloadField), payload.file);
    try {
        fetched_ = database_->save(record);
    } catch (const CloudDatabaseError& error) {
        if (error.errorCode() == CloudDatabaseError::Code::serverRecordChanged) throw UserCloudGatewayError::conflict();
        throw;
    }
    expectAccount(expectedAccount);
}

int AppleUserCloudGateway::removeUploadLeftovers(const std::filesystem::path& temporaryFolder, Date startedAt) {
    using std::chrono::system_clock;
    const system_clock::time_point before(std::chrono::duration_cast<system_clock::duration>(
        std::chrono::duration<double>(startedAt.timeIntervalSince1970())));
    int removed = 0;
    // Tidying only: a folder that cannot be listed or a file that will not go is left for the
    // next start, and nothing the user did depends on it.
    std::error_code failed;
    for (std::filesystem::directory_iterator entries(temporaryFolder, failed), end; !failed && entries != end;
         entries.increment(failed)) {
        const std::filesystem::path& file = entries->path();
        std::error_code skipped;
        if (!isUploadFileName(file.filename().string()) || !entries->is_regular_file(skipped)) continue;
        const auto changed = std::filesystem::last_write_time(file, skipped);
        if (skipped || std::chrono::file_clock::to_sys(changed) >= before) continue;
        if (std::filesystem::remove(file, skipped)) ++removed;
    }
    return removed;
}

std::unique_ptr<AppleUserCloudGateway> makeUserCloudGateway(const std::optional<std::string>& bundleIdentifier,
                                                            bool sampleMode,
                                                            const std::optional<std::filesystem::path>& cloudFolder,
                                                            const std::filesystem::path& temporaryFolder) {
    if (!bundleIdentifier || *bundleIdentifier != AppleUserCloudGateway::releaseBundleIdentifier || sampleMode ||
        !cloudFolder) {
        return nullptr;
    }
    return std::make_unique<AppleUserCloudGateway>(cloudFolder, temporaryFolder);
}

}  // namespace lorvane
