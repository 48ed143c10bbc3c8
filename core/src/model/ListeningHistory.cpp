// Recording a session into the listening history.
#include "LorvaneCore/model/ListeningHistory.h"

#include <algorithm>
#include <unordered_set>

namespace lorvane {

// Puts the session first, then earlier ones in their order, skipping identifiers already seen,
// until the limit is reached. Recording a session again therefore moves it to the front: with a
// limit of 3, recording b into a, b, c, d gives b, a, c.
std::vector<ListeningSession> ListeningHistory::record(const ListeningSession& session,
                                                       const std::vector<ListeningSession>& history) {
    std::vector<ListeningSession> result;
    result.reserve(std::min(history.size() + 1, limit));
    std::unordered_set<UUID> seen;
    seen.reserve(result.capacity());
    result.push_back(session);
    seen.insert(session.id);
    for (const auto& earlier : history) {
        if (result.size() == limit) break;
        if (seen.insert(earlier.id).second) result.push_back(earlier);
    }
    return result;
}

}  // namespace lorvane
