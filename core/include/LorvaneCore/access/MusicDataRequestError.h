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
    MusicDataRequestError(std::int64_t status, std::int64_t apiCode, std::string title,
                          std::optional<std::string> retryAfter)
        : status_(status), apiCode_(apiCode), title_(std::move(title)), retryAfter_(std::move(retryAfter)) {}

    std::int64_t status() const { return status_; }
    // The API's error code ("40400" in an errors array reads as 40400); 0 when the body had none.
    std::int64_t apiCode() const { return apiCode_; }
    const std::string& title() const { return title_; }
    // The raw "Retry-After" header value of the refused answer, when it had one.
    const std::optional<std::string>& retryAfter() const { return retryAfter_; }

    std::string description() const override;
    // The family ClassifiedError reads an error of this type by.
    static constexpr const char* errorDomain = "lorvane.MusicDataRequestError";
    std::string domain() const override { return errorDomain; }
    int code() const override { return 1; }

private:
    std::int64_t status_;
    std::int64_t apiCode_;
    std::string title_;
    std::optional<std::string> retryAfter_;
};

}  // namespace lorvane
