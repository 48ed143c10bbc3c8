// Why the player could not do what was asked; each case carries the one text the user reads.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "LorvaneCore/foundation/Error.h"

namespace lorvane {

class PlaybackError final : public Error {
public:
    enum class Case { emptyQueue, invalidQueue, entryUnavailable, stationQueueUnavailable, currentEntryRemoved, operationFailed };

    explicit PlaybackError(Case errorCase) : case_(errorCase) {}

    Case errorCase() const { return case_; }
    std::string description() const override;
    std::string domain() const override { return "lorvane.PlaybackError"; }
    int code() const override { return static_cast<int>(case_); }

    bool operator==(const PlaybackError& other) const { return case_ == other.case_; }

private:
    Case case_;
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::PlaybackError> {
    std::size_t operator()(const lorvane::PlaybackError& error) const noexcept {
        return std::hash<int>{}(error.code());
    }
};
