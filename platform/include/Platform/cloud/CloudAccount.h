// CloudAccount: who the user is in the cloud folder. Available when the folder exists and can be
// written; temporarily unavailable when it is chosen but missing (an unmounted share); no account
// when none is chosen. The identity is a UUID in "<cloud folder>/account.json", made on first use.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lorvane::platform {

enum class CloudAccountStatus { couldNotDetermine, available, restricted, noAccount, temporarilyUnavailable };

class CloudAccount {
public:
    static constexpr std::string_view fileName = "account.json";
    static constexpr std::string_view identityKey = "userRecordName";

    explicit CloudAccount(std::optional<std::filesystem::path> folder) : folder_(std::move(folder)) {}

    const std::optional<std::filesystem::path>& folder() const { return folder_; }

    CloudAccountStatus status() const;

    // The account's identity, made and stored when the folder has none yet. Fails with
    // CloudDatabaseError notAuthenticated while the account is not available, and internalError
    // when "account.json" holds something else than an identity (it is left as it is).
    std::string userRecordName() const;

    // The identity's bytes as they stand, without making one; none without a usable account.
    std::optional<std::string> identityToken() const;

private:
    std::optional<std::string> readIdentity() const;

    std::optional<std::filesystem::path> folder_;
};

}  // namespace lorvane::platform
