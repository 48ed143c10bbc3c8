// A refusal of a web API request: any answer outside 200-299, with the status, the API's own
// error code and title when the body carries them, and the "Retry-After" header when present.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "LorvaneCore/foundation/Error.h"

namespace lorvane {

class MusicDataRequestError final : public Error {
public:
    MusicDataRequestError(std::int64_t status, std::int64_t code, std::string title,
                          std::optional<std::string> retryAfter)
        : status_(status), code_(code), title_(std::move(title)), retryAfter_(std::move(retryAfter)) {}

    std::int64_t status() const { return status_; }
    // The API's error code ("40400" in an errors array reads as 40400); 0 when the body had none.
    std::int64_t code() const { return code_; }
    const std::string& title() const { return title_; }
    // The raw "Retry-After" header value of the refused answer, when it had one.
    const std::optional<std::string>& retryAfter() const { return retryAfter_; }

    std::string description() const override;

private:
    std::int64_t status_;
    std::int64_t code_;
    std::string title_;
    std::optional<std::string> retryAfter_;
};

}  // namespace lorvane
