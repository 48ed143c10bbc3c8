// When the user made what a record carries (its value's change or its place), as the record keeps
// it: the time the previous version reads, and beside it the clock reading that decides between
// changes neither machine saw made over one record.
#pragma once

#include <compare>
#include <optional>

#include "LorvaneCore/foundation/Date.h"

namespace lorvane {

struct UserCloudTime {
    // The least step between the time of a change and the times of what it was made over.
    static constexpr double step = 0.001;

    // The change's clock reading, or just after the times of what it was made over where the clock
    // stood at or before them: what the previous version reads and orders by.
    Date at;
    // Where `at` is not it: the clock reading of the machine that made the change.
    std::optional<Date> clock;
    // Where it is not `at`: the time the change is ordered at among rival changes that carry a
    // clock reading. It is the clock reading, or where the clock stood at or before what
    // the change was made over, that record's own ordering time (just after it where the clock
    // stood at or before that record's reading too): so changes made over one that ran ahead stand
    // at that one's time, where their clock readings decide between them, while a change made over
    // another still comes after it.
    std::optional<Date> over;

    // A change made at `clock` that was made over nothing.
    static UserCloudTime read(Date clock) { return {clock, std::nullopt, std::nullopt}; }
    // The time a change made at `clock` over a record carrying `before` (if any) takes: after
    // `before` in both orders, whatever the clock reads.
    static UserCloudTime after(Date clock, const std::optional<UserCloudTime>& before);
    // The same over two times of one record (its change and its place).
    static UserCloudTime after(Date clock, const std::optional<UserCloudTime>& changed, const std::optional<UserCloudTime>& placed);

    Date reading() const { return clock.value_or(at); }
    Date orderedAt() const { return over.value_or(at); }

    // Which of two times is the later: by `at`, as the previous version orders them, to within a
    // step; of two changes with clock readings made over one record whose time stood after their
    // clocks (or one of them over a change made over that record beside the other), by their
    // ordering times and then their readings. A change stays later than what it was made over,
    // also as the previous version writes that back. Equal: neither decides.
    static std::partial_ordering compare(const UserCloudTime& a, const UserCloudTime& b);

    bool operator==(const UserCloudTime&) const = default;
};

}  // namespace lorvane
