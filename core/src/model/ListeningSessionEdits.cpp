// Checked edits of a listening session, and the neutral text of their refusal.
#include "LorvaneCore/model/ListeningSessionEdits.h"

#include <cmath>

namespace lorvane {

std::string ListeningError::description() const {
    return "The listening session could not be changed.";
}

namespace ListeningSessionEdits {

void addListenedSeconds(ListeningSession& session, double seconds) {
    if (session.endedAt) throw ListeningError(ListeningError::Case::alreadyEnded);
    if (!std::isfinite(seconds) || seconds < 0) throw ListeningError(ListeningError::Case::invalidInterval);
    session.listenedSeconds += seconds;
}

void end(ListeningSession& session, Date endDate) {
    if (session.endedAt) throw ListeningError(ListeningError::Case::alreadyEnded);
    // Written so that a date that is not a number is refused too.
    if (!(endDate >= session.startedAt)) throw ListeningError(ListeningError::Case::invalidInterval);
    session.endedAt = endDate;
}

}  // namespace ListeningSessionEdits

}  // namespace lorvane
