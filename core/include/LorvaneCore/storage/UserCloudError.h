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

    static UserCloudError unsupportedSchema(std::int64_t version) { return {Case::unsupportedSchema, version}; }
    static UserCloudError duplicateIdentity() { return {Case::duplicateIdentity}; }
    static UserCloudError mismatchedIdentity() { return {Case::mismatchedIdentity}; }
    static UserCloudError conflictingRevision() { return {Case::conflictingRevision}; }
    static UserCloudError clockExhausted() { return {Case::clockExhausted}; }
    static UserCloudError accountChanged() { return {Case::accountChanged}; }

    Case errorCase() const { return case_; }
    // The version found, for unsupportedSchema; 0 otherwise.
    std::int64_t version() const { return version_; }

    // The application's generic text, for a caller that shows the error as it is.
    std::string description() const override;

    bool operator==(const UserCloudError& other) const {
        return case_ == other.case_ && version_ == other.version_;
    }

private:
    UserCloudError(Case errorCase, std::int64_t version = 0) : case_(errorCase), version_(version) {}

    Case case_;
    std::int64_t version_;
};

}  // namespace lorvane
