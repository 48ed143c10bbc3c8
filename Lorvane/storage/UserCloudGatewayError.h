// The transport's own failures: another device saved first, a payload that cannot be taken, no
// usable account right now. No text of their own: the coordinator turns them into sync states.
#pragma once

#include "LorvaneCore/foundation/Error.h"

namespace lorvane {

class UserCloudGatewayError final : public Error {
public:
    enum class Case { conflict, invalidPayload, unavailable };

    static UserCloudGatewayError conflict() { return UserCloudGatewayError(Case::conflict); }
    static UserCloudGatewayError invalidPayload() { return UserCloudGatewayError(Case::invalidPayload); }
    static UserCloudGatewayError unavailable() { return UserCloudGatewayError(Case::unavailable); }

    Case errorCase() const { return case_; }
    std::string description() const override;
    std::string domain() const override { return "lorvane.UserCloudGatewayError"; }
    int code() const override { return static_cast<int>(case_); }

    bool operator==(const UserCloudGatewayError& other) const { return case_ == other.case_; }

private:
    explicit UserCloudGatewayError(Case errorCase) : case_(errorCase) {}

    Case case_;
};

}  // namespace lorvane
