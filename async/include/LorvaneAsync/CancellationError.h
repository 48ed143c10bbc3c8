// The error a cancelled task finishes with, thrown by every cancellation check and wake-up.
#pragma once

#include <exception>
#include <string>

namespace lorvane::async {

class CancellationError : public std::exception {
public:
    const char* what() const noexcept override;

    // The fixed user-facing text, as every error of the application has.
    std::string description() const;
};

// True when error holds a CancellationError (or a type derived from it): the one failure that
// ends quietly.
bool isCancellationError(const std::exception_ptr& error) noexcept;

}  // namespace lorvane::async
