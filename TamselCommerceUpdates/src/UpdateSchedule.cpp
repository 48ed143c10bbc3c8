// The due test: a half-open quiet window after each recorded outcome.
#include "TamselCommerceUpdates/UpdateSchedule.h"

namespace tamsel {

namespace {

bool isQuiet(lorvane::Date since, double wait, lorvane::Date now) {
    return since <= now && now < since.addingTimeInterval(wait);
}

}  // namespace

bool UpdateSchedule::isDue(const Last& last, lorvane::Date now) {
    switch (last.kind()) {
    case Last::Kind::never: return true;
    case Last::Kind::failed: return !isQuiet(*last.date(), waitAfterFailure, now);
    case Last::Kind::answered: return !isQuiet(*last.date(), waitAfterAnswer, now);
    }
    return true;
}

}  // namespace tamsel
