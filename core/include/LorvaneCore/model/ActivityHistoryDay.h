// One calendar day of listening, and the cutting of the history into days for the activity list.
#pragma once

#include <cstdint>
#include <vector>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/TimeZone.h"
#include "LorvaneCore/model/ListeningSession.h"

namespace lorvane {

struct ActivityHistoryDay {
    // The first instant of the day in the time zone the days were built in.
    Date date;
    // The sessions that started that day, in history order.
    std::vector<ListeningSession> sessions;

    Date id() const { return date; }

    // The first `limit` sessions of the history (none for a negative limit) grouped by the local
    // day of their start in `timeZone`, newest day first, each day keeping history order.
    static std::vector<ActivityHistoryDay> days(const std::vector<ListeningSession>& history, std::int64_t limit,
                                                const TimeZone& timeZone);
};

}  // namespace lorvane
