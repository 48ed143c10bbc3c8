// What the simulated player refuses: playing with nothing queued, and inserting into a queue
// that is not a station's.
#pragma once

#include <string>

#include "LorvaneCore/foundation/Error.h"

namespace lorvane::platform {

class PlayerError final : public Error {
public:
    enum class Case { emptyQueue, notStationQueue };

    explicit PlayerError(Case errorCase) : case_(errorCase) {}

    Case errorCase() const { return case_; }
    std::string description() const override;
    std::string domain() const override { return "lorvane.platform.PlayerError"; }
    int code() const override { return static_cast<int>(case_); }

    bool operator==(const PlayerError& other) const { return case_ == other.case_; }

private:
    Case case_;
};

}  // namespace lorvane::platform
