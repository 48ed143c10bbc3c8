// Why the storage check before the store opens refused to go on; every case says no data was lost.
#pragma once

#include <string>

#include "LorvaneCore/foundation/Error.h"

namespace lorvane {

class BootstrapError final : public Error {
public:
    enum class Case { unexpectedApplication, unsafeLocation, invalidMarker, preparationFailed };

    explicit BootstrapError(Case errorCase) : case_(errorCase) {}

    Case errorCase() const { return case_; }
    std::string description() const override;
    std::string domain() const override { return "lorvane.BootstrapError"; }
    int code() const override { return static_cast<int>(case_); }

    bool operator==(const BootstrapError& other) const { return case_ == other.case_; }

private:
    Case case_;
};

}  // namespace lorvane
