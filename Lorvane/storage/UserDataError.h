// The user data's own error: a change that could not be saved because no store is open.
#pragma once

#include "LorvaneCore/foundation/Error.h"

namespace lorvane {

class UserDataError final : public Error {
public:
    enum class Case { storageUnavailable };

    static UserDataError storageUnavailable() { return UserDataError(); }
    Case errorCase() const { return Case::storageUnavailable; }
    std::string description() const override { return "Local storage is unavailable. Changes were not saved."; }
    std::string domain() const override { return "lorvane.UserDataError"; }
    int code() const override { return static_cast<int>(errorCase()); }

private:
    UserDataError() = default;
};

}  // namespace lorvane
