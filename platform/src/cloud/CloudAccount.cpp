// The account of the cloud folder: its status from the folder itself, its identity from
// "account.json", made under a lock so two programs on one machine agree on it.
#include "Platform/cloud/CloudAccount.h"

#include <unistd.h>

#include <QLockFile>
#include <QString>
#include <nlohmann/json.hpp>

#include "LorvaneCore/foundation/UUID.h"
#include "Platform/AtomicFile.h"
#include "Platform/cloud/CloudDatabaseError.h"

namespace lorvane::platform {

namespace {

constexpr std::uintmax_t maximumAccountFileBytes = 64 * 1024;

// What another machine left in account.json is input: an identity is a UUID and nothing else.
std::optional<std::string> identityIn(const std::string& bytes) {
    const auto document = nlohmann::json::parse(bytes, nullptr, false);
    if (!document.is_object()) return std::nullopt;
    const auto found = document.find(CloudAccount::identityKey);
    if (found == document.end() || !found->is_string()) return std::nullopt;
    const auto text = found->get<std::string>();
    if (!UUID::parse(text)) return std::nullopt;
    return text;
}

}  // namespace

CloudAccountStatus CloudAccount::status() const {
    if (!folder_) return CloudAccountStatus::noAccount;
    std::error_code failed;
    if (!std::filesystem::is_directory(*folder_, failed)) return CloudAccountStatus::temporarilyUnavailable;
    if (::access(folder_->c_str(), W_OK | X_OK) != 0) return CloudAccountStatus::temporarilyUnavailable;
    return CloudAccountStatus::available;
}

std::optional<std::string> CloudAccount::readIdentity() const {
    const auto contents = AtomicFile::read(*folder_ / fileName, maximumAccountFileBytes);
    if (contents.oversized) throw CloudDatabaseError(CloudDatabaseError::Code::internalError);
    if (!contents.bytes) return std::nullopt;
    auto identity = identityIn(*contents.bytes);
    if (!identity) throw CloudDatabaseError(CloudDatabaseError::Code::internalError);
    return identity;
}

std::string CloudAccount::userRecordName() const {
    if (status() != CloudAccountStatus::available) throw CloudDatabaseError(CloudDatabaseError::Code::notAuthenticated);
    if (auto identity = readIdentity()) return *identity;
    QLockFile lock(QString::fromStdString((*folder_ / fileName).string() + ".lock"));
    if (!lock.lock()) throw CloudDatabaseError(CloudDatabaseError::Code::notAuthenticated);
    if (auto identity = readIdentity()) return *identity;
    const std::string made = UUID::random().uuidString();
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document[std::string(identityKey)] = made;
    AtomicFile::write(*folder_ / fileName, document.dump());
    return made;
}

std::optional<std::string> CloudAccount::identityToken() const {
    if (status() != CloudAccountStatus::available) return std::nullopt;
    try {
        return readIdentity();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace lorvane::platform
