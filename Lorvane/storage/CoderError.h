// A value that the coder refuses: stored data that reads as corrupt, or a value that must not be written.
#pragma once

#include <string>

#include "LorvaneCore/foundation/Error.h"

namespace lorvane {

class CoderError final : public Error {
public:
    enum class Code { coderReadCorrupt = 4864, coderInvalidValue = 4866 };

    explicit CoderError(Code code) : code_(code) {}

    Code code() const { return code_; }
    std::string description() const override;

    bool operator==(const CoderError& other) const { return code_ == other.code_; }

private:
    Code code_;
};

}  // namespace lorvane
