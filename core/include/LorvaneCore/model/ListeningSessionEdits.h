// The two checked edits of an open listening session: adding listened time and ending it.
// A refused edit throws ListeningError and leaves the session unchanged.
#pragma once

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/model/ListeningError.h"
#include "LorvaneCore/model/ListeningSession.h"

namespace lorvane::ListeningSessionEdits {

// alreadyEnded first; then seconds that are not finite or below zero (zero is accepted).
void addListenedSeconds(ListeningSession& session, double seconds);

// alreadyEnded first; then an end earlier than the start (an end equal to it is accepted).
void end(ListeningSession& session, Date endDate);

}  // namespace lorvane::ListeningSessionEdits
