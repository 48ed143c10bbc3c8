// Why an edit of a listening session was refused. It carries no text of its own: the listening
// recorder drops the sample instead of showing anything.
#pragma once

#include <string>

#include "LorvaneCore/foundation/Error.h"

namespace lorvane {

class ListeningError final : public Error {
public:
    enum class Case { invalidInterval, alreadyEnded };

    explicit ListeningError(Case errorCase) : case_(errorCase) {}

    Case errorCase() const { return case_; }
    std::string description() const override;
    std::string domain() const override { return "lorvane.ListeningError"; }
    int code() const override { return static_cast<int>(case_); }

private:
    Case case_;
};

}  // namespace lorvane
