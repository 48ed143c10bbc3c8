// The rating outbox's errors as the user sees them.
#pragma once

#include <string>

#include "LorvaneCore/foundation/Error.h"

namespace lorvane {

// Carries one case, from which the text, the code and equality all follow. The code is the
// enumerator's position, 0 for ratingQueueFull and 1 for ratingNotDelivered, so reordering the
// cases changes the codes.
class TasteError final : public Error {
public:
    enum class Case { ratingQueueFull, ratingNotDelivered };

    explicit TasteError(Case errorCase) : case_(errorCase) {}

    Case errorCase() const { return case_; }
    std::string description() const override;
    std::string domain() const override { return "lorvane.TasteError"; }
    int code() const override { return static_cast<int>(case_); }

    bool operator==(const TasteError& other) const { return case_ == other.case_; }

private:
    Case case_;
};

}  // namespace lorvane
