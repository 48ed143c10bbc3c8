// The base of every error Lorvane throws: each carries one fixed, user-facing description.
#pragma once

#include <exception>
#include <string>

namespace lorvane {

class Error : public std::exception {
public:
    // The text shown to the user; fixed per case, never built from internal details.
    virtual std::string description() const = 0;

    // The error's family and case, as diagnostics print them ("domain=… code=…"): the family is
    // "lorvane." and the qualified type name unless the error mirrors a platform domain, the code
    // the case's index (1 for an error without cases) unless the family has codes of its own.
    virtual std::string domain() const = 0;
    virtual int code() const = 0;

    const char* what() const noexcept override;

private:
    mutable std::string whatText_;
};

}  // namespace lorvane
