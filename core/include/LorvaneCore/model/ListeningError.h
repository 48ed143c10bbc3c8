// Why an edit of a listening session was refused. It carries no text of its own: the listening
// recorder drops the sample instead of showing anything.
#pragma once

#include <string>

#include "LorvaneCore/foundation/Error.h"

namespace lorvane {

class ListeningError final : public Error {
public:
    enum class Kind { invalidInterval, alreadyEnded };
    static constexpr Kind invalidInterval = Kind::invalidInterval;
    static constexpr Kind alreadyEnded = Kind::alreadyEnded;

    explicit ListeningError(Kind kind) : kind_(kind) {}

    Kind kind() const { return kind_; }
    std::string description() const override;

private:
    Kind kind_;
};

}  // namespace lorvane
