// Why a queue edit was refused. It carries no text of its own: the playback code turns each
// case into the message it shows.
#pragma once

#include <string>

#include "LorvaneCore/foundation/Error.h"

namespace lorvane {

class QueueError final : public Error {
public:
    enum class Kind { entryNotFound, duplicateEntry, staleRevision, invalidDestination };
    static constexpr Kind entryNotFound = Kind::entryNotFound;
    static constexpr Kind duplicateEntry = Kind::duplicateEntry;
    static constexpr Kind staleRevision = Kind::staleRevision;
    static constexpr Kind invalidDestination = Kind::invalidDestination;

    explicit QueueError(Kind kind) : kind_(kind) {}

    Kind kind() const { return kind_; }
    // A neutral line for the rare caller that shows the error unchanged.
    std::string description() const override;

    bool operator==(const QueueError& other) const { return kind_ == other.kind_; }

private:
    Kind kind_;
};

}  // namespace lorvane
