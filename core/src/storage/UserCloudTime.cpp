// The time a change takes over what it was made over, and the order of two such times.
#include "LorvaneCore/storage/UserCloudTime.h"

#include <algorithm>
#include <tuple>

namespace lorvane {

UserCloudTime UserCloudTime::after(Date clock, const std::optional<UserCloudTime>& before) { return after(clock, before, std::nullopt); }

UserCloudTime UserCloudTime::after(Date clock, const std::optional<UserCloudTime>& changed, const std::optional<UserCloudTime>& placed) {
    // `at` as the previous version takes it, so that it reads and orders these records as its own.
    Date at = clock;
    // And the pair (ordering time, clock reading), which only ever rises above what it was made
    // over by the least it must: to that record's ordering time when the clock reads later than
    // that record's clock did, else just after it.
    Date ordered = clock;
    for (const std::optional<UserCloudTime>& time : {changed, placed}) {
        if (!time) continue;
        if (at <= time->at) at = time->at.addingTimeInterval(step);
        const Date baseOrdered = time->orderedAt();
        if (ordered < baseOrdered || (ordered == baseOrdered && clock <= time->reading())) {
            ordered = clock > time->reading() ? baseOrdered : baseOrdered.addingTimeInterval(step);
        }
    }
    UserCloudTime time{at, std::nullopt, std::nullopt};
    if (clock != at) time.clock = clock;
    if (ordered != at) time.over = ordered;
    return time;
}

namespace {

// Where a time stands among its rivals: first at the step past its time, or for one with a clock
// reading at the later of its time and the step past its ordering time; there, one without the
// reading before one with it; then by the ordering time and the reading. A change with a reading
// so stands no earlier than the step past what it was made over (its time is that step past it),
// after that record also as the previous version writes it back without its readings; and a
// change made over it by a clock that reads later than its time, which carries no reading, stands
// after it too. Between changes made over one record, or one of them over a change made over that
// record beside it, the readings decide; a change made over more of them than the other by two or
// more stands after it, whatever the clocks read, as any record the previous version wrote back
// between the two would otherwise be later than the one and earlier than the other. Each time
// stands at one place, so the order holds over any number of rivals.
std::tuple<Date, bool, Date, Date> standing(const UserCloudTime& time) {
    const Date pastTime = time.at.addingTimeInterval(UserCloudTime::step);
    if (!time.clock) return {pastTime, false, time.at, time.at};
    return {std::max(time.orderedAt().addingTimeInterval(UserCloudTime::step), time.at), true, time.orderedAt(), *time.clock};
}

}  // namespace

std::partial_ordering UserCloudTime::compare(const UserCloudTime& a, const UserCloudTime& b) {
    return standing(a) <=> standing(b);
}

}  // namespace lorvane
