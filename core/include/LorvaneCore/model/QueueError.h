// Why a queue edit was refused. It carries no text of its own: the playback code turns each
// case into the message it shows.
#pragma once

#include <string>

#include "LorvaneCore/foundation/Error.h"

namespace lorvane {

class QueueError final : public Error {
public:
    enum class Case { entryNotFound, duplicateEntry, staleRevision, invalidDestination };

    explicit QueueError(Case errorCase) : case_(errorCase) {}

    Case errorCase() const { return case_; }
    // A neutral line for the rare caller that shows the error unchanged.
    std::string description() const override;
    std::string domain() const override { return "lorvane.QueueError"; }
    int code() const override { return static_cast<int>(case_); }

    bool operator==(const QueueError& other) const { return case_ == other.case_; }

private:
    Case case_;
};

}  // namespace lorvane
