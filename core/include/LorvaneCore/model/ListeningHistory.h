// How a listening session enters the history: newest first, one per id, at most 10,000.
#pragma once

#include <cstddef>
#include <vector>

#include "LorvaneCore/model/ListeningSession.h"

namespace lorvane {

struct ListeningHistory {
    ListeningHistory() = delete;

    static constexpr std::size_t limit = 10'000;

    // The history with `session` first; an earlier copy of the session (same id) is dropped, so
    // recording it again moves it to the front with its new values. Later copies of any other id
    // are dropped too, so a history merged from elsewhere comes back to one session per id; the
    // oldest sessions beyond the limit fall off the end.
    static std::vector<ListeningSession> record(const ListeningSession& session,
                                                const std::vector<ListeningSession>& history);
};

}  // namespace lorvane
