// A point in time as seconds since 2001-01-01 00:00:00 UTC, the form every stored file uses.
#pragma once

#include <compare>
#include <cstddef>
#include <functional>

namespace lorvane {

// Wraps one double of seconds and converts to and from the 1970 epoch by a fixed offset, so
// arithmetic, comparison and hash work on the same number.
class Date {
public:
    // Seconds between 1970-01-01 and 2001-01-01, both UTC.
    static constexpr double timeIntervalBetween1970AndReferenceDate = 978307200.0;

    constexpr Date() = default;
    constexpr explicit Date(double timeIntervalSinceReferenceDate)
        : seconds_(timeIntervalSinceReferenceDate) {}

    // An input of 978307200 becomes 0, and 0 becomes -978307200.
    static constexpr Date fromTimeIntervalSince1970(double seconds) {
        return Date(seconds - timeIntervalBetween1970AndReferenceDate);
    }

    constexpr double timeIntervalSinceReferenceDate() const { return seconds_; }
    constexpr double timeIntervalSince1970() const {
        return seconds_ + timeIntervalBetween1970AndReferenceDate;
    }
    // Positive when this date is the later one: 10 against 4 gives 6.
    constexpr double timeIntervalSince(Date other) const { return seconds_ - other.seconds_; }
    constexpr Date addingTimeInterval(double seconds) const { return Date(seconds_ + seconds); }

    // Comparing doubles gives a partial order: a NaN date is neither before, after nor equal to
    // any date, itself included.
    constexpr auto operator<=>(const Date&) const = default;
    constexpr bool operator==(const Date&) const = default;

private:
    double seconds_ = 0;
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::Date> {
    std::size_t operator()(lorvane::Date date) const noexcept {
        return std::hash<double>{}(date.timeIntervalSinceReferenceDate());
    }
};
