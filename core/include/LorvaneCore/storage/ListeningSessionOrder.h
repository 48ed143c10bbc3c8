// The order of the listening history: later start first, equal starts by identifier text.
#pragma once

#include "LorvaneCore/model/ListeningSession.h"

namespace lorvane {

// Whether `a` belongs before `b` in the history. UUID bytes compare like their upper-case texts.
inline bool newestFirst(const ListeningSession& a, const ListeningSession& b) {
    if (a.startedAt != b.startedAt) return a.startedAt > b.startedAt;
    return a.id < b.id;
}

}  // namespace lorvane
