// The time a change takes over what it was made over, and the order of two such times.
#include "LorvaneCore/storage/UserCloudTime.h"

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

std::partial_ordering UserCloudTime::compare(const UserCloudTime& a, const UserCloudTime& b) {
    if (a.clock && b.clock) {
        if (const auto byOrder = a.orderedAt() <=> b.orderedAt(); byOrder != 0) return byOrder;
        return *a.clock <=> *b.clock;
    }
    return a.at <=> b.at;
}

}  // namespace lorvane
