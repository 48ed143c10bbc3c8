// The one record of a web API refusal: its status, when to come back, and whether the answer
// could not be read. Every failure rule of web reads classifies a thrown error into it first.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "LorvaneCore/foundation/Error.h"

namespace lorvane {

class ClassifiedError;

class LibraryGatewayHTTPError final : public Error {
public:
    LibraryGatewayHTTPError(std::int64_t status, std::optional<std::int64_t> retryAfterSeconds, bool isUnreadable)
        : status_(status), retryAfterSeconds_(retryAfterSeconds), isUnreadable_(isUnreadable) {}

    // An answer that arrived but cannot be decoded.
    static LibraryGatewayHTTPError unreadable() { return LibraryGatewayHTTPError(0, std::nullopt, true); }

    // The refusal a thrown error stands for: itself, a decoding error (unreadable), or a web API
    // refusal with its status and Retry-After; none for everything else (connection errors,
    // cancellation, the catalog's own errors).
    static std::optional<LibraryGatewayHTTPError> from(const std::exception& error);
    static std::optional<LibraryGatewayHTTPError> from(const std::exception_ptr& error);
    static std::optional<LibraryGatewayHTTPError> from(const ClassifiedError& error);

    // 0 when the answer was unreadable.
    std::int64_t status() const { return status_; }
    const std::optional<std::int64_t>& retryAfterSeconds() const { return retryAfterSeconds_; }
    bool isUnreadable() const { return isUnreadable_; }

    std::string description() const override;
    // The family ClassifiedError reads an error of this type by.
    static constexpr const char* errorDomain = "lorvane.LibraryGatewayHTTPError";
    std::string domain() const override { return errorDomain; }
    int code() const override { return 1; }

    bool operator==(const LibraryGatewayHTTPError& other) const {
        return status_ == other.status_ && retryAfterSeconds_ == other.retryAfterSeconds_ &&
               isUnreadable_ == other.isUnreadable_;
    }

private:
    std::int64_t status_;
    std::optional<std::int64_t> retryAfterSeconds_;
    bool isUnreadable_;
};

}  // namespace lorvane
