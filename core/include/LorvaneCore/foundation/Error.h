// The base of every error Lorvane throws: each carries one fixed, user-facing description.
#pragma once

#include <exception>
#include <string>

namespace lorvane {

class Error : public std::exception {
public:
    // The text shown to the user; fixed per case, never built from internal details.
    virtual std::string description() const = 0;

    const char* what() const noexcept override;

private:
    mutable std::string whatText_;
};

}  // namespace lorvane
