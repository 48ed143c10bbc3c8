// A value that the coder refuses: stored data that reads as corrupt, or a value that must not be written.
#pragma once

#include <string>

#include "LorvaneCore/foundation/Error.h"

namespace lorvane {

class CoderError final : public Error {
public:
    enum class Case { coderReadCorrupt = 4864, coderInvalidValue = 4866 };

    explicit CoderError(Case errorCase) : case_(errorCase) {}

    Case errorCase() const { return case_; }
    std::string description() const override;
    // The platform coder's domain and its codes, which the cases carry.
    std::string domain() const override { return "NSCocoaErrorDomain"; }
    int code() const override { return static_cast<int>(case_); }

    bool operator==(const CoderError& other) const { return case_ == other.case_; }

private:
    Case case_;
};

}  // namespace lorvane
