// Grouping the listening history into local calendar days.
#include "LorvaneCore/model/ActivityHistoryDay.h"

#include <algorithm>
#include <map>

namespace lorvane {

std::vector<ActivityHistoryDay> ActivityHistoryDay::days(const std::vector<ListeningSession>& history,
                                                         std::int64_t limit, const TimeZone& timeZone) {
    const auto count = static_cast<std::size_t>(std::clamp<std::int64_t>(limit, 0, static_cast<std::int64_t>(history.size())));
    // Keyed by the day's first instant, newest first.
    std::map<Date, std::vector<ListeningSession>, std::greater<>> byDay;
    for (std::size_t i = 0; i < count; ++i) {
        byDay[timeZone.startOfDay(history[i].startedAt)].push_back(history[i]);
    }
    std::vector<ActivityHistoryDay> result;
    result.reserve(byDay.size());
    for (auto& [date, sessions] : byDay) result.push_back(ActivityHistoryDay{date, std::move(sessions)});
    return result;
}

}  // namespace lorvane
