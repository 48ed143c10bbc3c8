// UpdateSchedule: whether the versions feed should be read again, from the outcome of the last
// check and the current time. Holds no state; the checker keeps the last outcome.
#pragma once

#include <optional>

#include "LorvaneCore/foundation/Date.h"

namespace tamsel {

class UpdateSchedule {
public:
    // The outcome of the most recent check: an answer or a failure at a date, or no check yet.
    class Last {
    public:
        enum class Kind { answered, failed, never };

        static Last answered(lorvane::Date date) { return Last(Kind::answered, date); }
        static Last failed(lorvane::Date date) { return Last(Kind::failed, date); }
        static Last never() { return Last(Kind::never, std::nullopt); }

        Kind kind() const { return kind_; }
        // Present for answered and failed.
        const std::optional<lorvane::Date>& date() const { return date_; }

        friend bool operator==(const Last&, const Last&) = default;

    private:
        Last(Kind kind, std::optional<lorvane::Date> date) : kind_(kind), date_(date) {}

        Kind kind_;
        std::optional<lorvane::Date> date_;
    };

    // Seconds to wait after an answer (15 days) and after a failure (one hour).
    static constexpr double waitAfterAnswer = 1'296'000;
    static constexpr double waitAfterFailure = 3'600;

    UpdateSchedule() = delete;

    // Quiet only from the recorded date up to one wait later (that instant excluded); a clock
    // reading before the recorded date makes a check due at once, so a clock set back or a
    // stored date in the future cannot silence the checker.
    static bool isDue(const Last& last, lorvane::Date now);
};

}  // namespace tamsel
