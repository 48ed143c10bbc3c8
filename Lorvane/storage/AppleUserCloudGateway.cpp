// The replica's transport over the folder-backed database: the account read again after every
// step, payload size held to the limit before and after reading, saves tied to the last read.
#include "Lorvane/storage/AppleUserCloudGateway.h"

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

}  // namespace

AppleUserCloudGateway::AppleUserCloudGateway(std::optional<std::filesystem::path> cloudFolder,
                                             std::filesystem::path temporaryFolder, async::BackgroundWork* work)
    : place_{platform::CloudAccount(cloudFolder), std::nullopt, std::move(temporaryFolder)}, work_(work) {
    if (cloudFolder) place_.database.emplace(platform::CloudDatabase::containerFolder(*cloudFolder, containerIdentifier()));
}

std::string AppleUserCloudGateway::Place::currentAccount() const {
    if (account.status() != platform::CloudAccountStatus::available || !database) {
        throw UserCloudGatewayError::unavailable();
    }
    return account.userRecordName();
}

void AppleUserCloudGateway::Place::expectAccount(const std::string& expected) const {
    if (currentAccount() != expected) throw UserCloudError(UserCloudError::Case::accountChanged);
}

template <class Function>
async::Task<std::invoke_result_t<Function&>> AppleUserCloudGateway::elsewhere(Function function) {
    if (!work_) co_return function();
    // Built in its own statement: GCC 12 destroys a temporary written inside a co_await twice.
    auto computed = async::compute(*work_, std::move(function));
    co_return co_await std::move(computed);
}

async::Task<std::string> AppleUserCloudGateway::accountIdentity() { co_return place_.currentAccount(); }

async::Task<UserCloudGateway::Fetched> AppleUserCloudGateway::fetchReplica(std::string expectedAccount) {
    // Built in their own statements: GCC 12 destroys a temporary written inside a co_await twice.
    auto fetch = [place = place_, expectedAccount]() mutable {
        return fetchOnce(place, expectedAccount, readsAfterALostPayload);
    };
    auto reading = elsewhere(std::move(fetch));
    Read read = co_await std::move(reading);
    fetched_ = std::move(read.record);
    co_return std::move(read.fetched);
}

AppleUserCloudGateway::Read AppleUserCloudGateway::fetchOnce(Place& place, const std::string& expectedAccount,
                                                             int readsLeft) {
    place.expectAccount(expectedAccount);
    platform::CloudRecord record;
    try {
        record = place.database->fetch(std::string(recordName));
    } catch (const CloudDatabaseError& error) {
        if (error.errorCode() == CloudDatabaseError::Code::assetFileNotFound && readsLeft > 0) {
            return fetchOnce(place, expectedAccount, readsLeft - 1);
        }
        // A record file that cannot be read as one is the sync folder's damage, as a payload is.
        if (error.errorCode() == CloudDatabaseError::Code::internalError) throw UserCloudGatewayError::invalidPayload();
        if (error.errorCode() != CloudDatabaseError::Code::unknownItem) throw;
        place.expectAccount(expectedAccount);
        return Read{Fetched{UserCloudReplica(UserCloudReplica::currentSchemaVersion, {}), std::nullopt}, std::nullopt};
    }
    place.expectAccount(expectedAccount);
    // Whatever the folder holds came from another machine: checked before anything is used.
    const auto payload = record.assets.find(std::string(payloadField));
    if (record.recordType != recordType || payload == record.assets.end()) throw UserCloudGatewayError::invalidPayload();
    // A payload gone between reading the record and reading the file was replaced twice by
    // another program's saves meanwhile: the record is read again. A program held off the processor
    // can miss again while the other saves back to back, so a few reads are allowed before failing.
    std::error_code failed;
    const auto size = std::filesystem::file_size(payload->second, failed);
    if (failed == std::errc::no_such_file_or_directory && readsLeft > 0) return fetchOnce(place, expectedAccount, readsLeft - 1);
    if (failed) throw platform::FileSystemError(failed, payload->second);
    if (size > maximumPayloadBytes) throw UserCloudGatewayError::invalidPayload();
    const auto contents = platform::AtomicFile::read(payload->second, maximumPayloadBytes);
    if (contents.oversized) throw UserCloudGatewayError::invalidPayload();
    if (!contents.bytes) {
        if (readsLeft > 0) return fetchOnce(place, expectedAccount, readsLeft - 1);
        throw platform::FileSystemError(std::make_error_code(std::errc::no_such_file_or_directory), payload->second);
    }
    // Text that is no replica at all (cut short, another file's bytes, the wrong kind of value
    // anywhere) is damage in the sync folder, whatever the decoder found first.
    UserCloudReplica replica = [&] {
        try {
            return json::decodeText<UserCloudReplica>(*contents.bytes);
        } catch (const json::DecodingError&) {
            throw UserCloudGatewayError::invalidPayload();
        }
    }();
    std::optional<std::string> changeTag = record.recordChangeTag;
    return Read{Fetched{std::move(replica), std::move(changeTag)}, std::move(record)};
}

async::Task<void> AppleUserCloudGateway::saveReplica(UserCloudReplica replica, std::optional<std::string> changeTag,
                                                     std::string expectedAccount) {
    place_.expectAccount(expectedAccount);
    const std::optional<std::string> remembered = fetched_ ? fetched_->recordChangeTag : std::nullopt;
    if (remembered != changeTag) throw UserCloudGatewayError::conflict();
    auto save = [place = place_, replica = std::move(replica), base = fetched_, expectedAccount]() mutable {
        return saveOver(place, replica, base, expectedAccount);
    };
    auto saving = elsewhere(std::move(save));
    Saved saved = co_await std::move(saving);
    fetched_ = std::move(saved.record);
    if (saved.afterwards) std::rethrow_exception(saved.afterwards);
}

AppleUserCloudGateway::Saved AppleUserCloudGateway::saveOver(Place& place, const UserCloudReplica& replica,
                                                      const std::optional<platform::CloudRecord>& base,
                                                      const std::string& expectedAccount) {
    place.expectAccount(expectedAccount);
    const std::string bytes = json::encodeText(replica);
    if (bytes.size() > maximumPayloadBytes) throw UserCloudGatewayError::invalidPayload();

    TemporaryPayload payload{place.temporaryFolder / UUID::random().uuidString()};
    platform::AtomicFile::write(payload.file, bytes);
    platform::CloudRecord record;
    if (base) {
        record = *base;
    } else {
        record.recordType = recordType;
        record.recordName = recordName;
    }
    record.assets.insert_or_assign(std::string(payloadField), payload.file);
    platform::CloudRecord stored;
    try {
        stored = place.database->save(record);
    } catch (const CloudDatabaseError& error) {
        if (error.errorCode() == CloudDatabaseError::Code::serverRecordChanged) throw UserCloudGatewayError::conflict();
        throw;
    }
    try {
        place.expectAccount(expectedAccount);
    } catch (...) {
        return Saved{std::move(stored), std::current_exception()};
    }
    return Saved{std::move(stored), nullptr};
}

bool AppleUserCloudGateway::isUploadFileName(const std::string& name) {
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

std::unique_ptr<AppleUserCloudGateway> makeUserCloudGateway(const std::optional<std::string>& bundleIdentifier,
                                                            bool sampleMode,
                                                            const std::optional<std::filesystem::path>& cloudFolder,
                                                            const std::filesystem::path& temporaryFolder,
                                                            async::BackgroundWork* work) {
    if (!bundleIdentifier || *bundleIdentifier != AppleUserCloudGateway::releaseBundleIdentifier || sampleMode ||
        !cloudFolder) {
        return nullptr;
    }
    return std::make_unique<AppleUserCloudGateway>(cloudFolder, temporaryFolder, work);
}

}  // namespace lorvane
