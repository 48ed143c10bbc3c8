// The error of every cloud journal and replica operation. The cases carry no text of their own:
// the sync coordinator turns them into sync states.
#pragma once

#include <cstdint>
#include <string>

#include "LorvaneCore/foundation/Error.h"

namespace lorvane {

class UserCloudError final : public Error {
public:
    enum class Case { unsupportedSchema, duplicateIdentity, mismatchedIdentity, conflictingRevision, clockExhausted,
                      accountChanged };


    // `version` is the version found, for unsupportedSchema.
    explicit UserCloudError(Case errorCase, std::int64_t version = 0) : case_(errorCase), version_(version) {}

    Case errorCase() const { return case_; }
    // The version found, for unsupportedSchema; 0 otherwise.
    std::int64_t version() const { return version_; }

    // The application's generic text, for a caller that shows the error as it is.
    std::string description() const override;
    std::string domain() const override { return "lorvane.UserCloudError"; }
    int code() const override { return static_cast<int>(case_); }

    bool operator==(const UserCloudError& other) const {
        return case_ == other.case_ && version_ == other.version_;
    }

private:
    Case case_;
    std::int64_t version_;
};

}  // namespace lorvane
