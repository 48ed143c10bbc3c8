// Transitions of a page's read state and the failure classification behind its notices.
#include "LorvaneCore/navigation/PageLoad.h"
#include "LorvaneCore/foundation/Overloaded.h"

namespace lorvane {

namespace {


using Reason = PageLoad::Reason;
using Cause = Reason::Cause;

// The account flag matters for 401 and 403 alone. With the flag set, 403 gives `noSubscription`
// while 500 still gives `appleMusic`; without it, 403 gives `appleMusic` too. 404 is `unavailable`
// either way.
Reason::Value classifyRefusal(std::int64_t status, bool accountCannotPlayCatalog) {
    if (status == 404) return Reason::unavailable;
    if ((status == 401 || status == 403) && accountCannotPlayCatalog) return Reason::noSubscription;
    return Reason::appleMusic;
}

// Only a failed user token consults the account flag; the other problems each map to one fixed
// reason.
Reason::Value classifyToken(Reason::TokenProblem problem, bool accountCannotPlayCatalog) {
    switch (problem) {
        case Reason::TokenProblem::developerTokenFailed: return Reason::appleMusic;
        case Reason::TokenProblem::userTokenFailed:
            return accountCannotPlayCatalog ? Reason::noSubscription : Reason::appleMusic;
        case Reason::TokenProblem::permissionDenied: return Reason::noPermission;
        case Reason::TokenProblem::accountNotReady: return Reason::noSubscription;
        case Reason::TokenProblem::unknown: return Reason::unknown;
    }
    return Reason::unknown;
}

}  // namespace

const std::unordered_set<URLError::Case>& PageLoad::Reason::offlineCodes() {
    // Built on the first call and shared by later ones, so classifying a failure does not rebuild
    // the set.
    static const std::unordered_set<URLError::Case> codes{
        URLError::Case::notConnectedToInternet, URLError::Case::networkConnectionLost, URLError::Case::timedOut,
        URLError::Case::cannotFindHost,         URLError::Case::cannotConnectToHost,   URLError::Case::dnsLookupFailed,
        URLError::Case::dataNotAllowed,         URLError::Case::internationalRoamingOff,
    };
    return codes;
}

// The visitor has one handler per kind of cause. A connection failure counts as `offline` only
// when its code is in `offlineCodes()`, so `timedOut` is offline and a code outside the set is
// `unknown`.
PageLoad::Reason::Reason(const Cause& cause, bool accountCannotPlayCatalog)
    : value(std::visit(
          Overloaded{
              [](const Cause::Connection& c) { return offlineCodes().contains(c.code) ? offline : unknown; },
              [&](const Cause::Refused& c) { return classifyRefusal(c.status, accountCannotPlayCatalog); },
              [&](const Cause::Token& c) { return classifyToken(c.problem, accountCannotPlayCatalog); },
              [](const Cause::UnreadableRefusal&) { return appleMusic; },
              [](const Cause::NotAuthorized&) { return noPermission; },
              [](const Cause::Other&) { return unknown; },
          },
          cause.payload())) {}

// The new state depends on what the page shows as the read begins and not on the current state, so
// a restart after a failure drops the old reason.
PageLoad PageLoad::starting(Shown shown) const {
    switch (shown) {
        case Shown::nothing: return loading();
        case Shown::fresh: return ready();
        case Shown::stale: return refreshing();
        case Shown::more: return loadingMore();
    }
    return loading();
}

// Only a plain load can become slow. A call that comes after the page has finished, failed or
// moved to refreshing changes nothing.
PageLoad PageLoad::slowed() const {
    return case_ == Case::loading ? slow() : *this;
}

// Saved content turns a first load into a refresh, so a later `failing` gives `keptSaved` and not
// `failed`.
PageLoad PageLoad::showingSaved() const {
    return case_ == Case::loading || case_ == Case::slow ? refreshing() : *this;
}

// States that are not busy stay as they are, so a failure already recorded is not overwritten by
// `ready`.
PageLoad PageLoad::finished() const {
    return isBusy() ? ready() : *this;
}

// The busy state decides the kind of failure: nothing on screen gives `failed`, a refresh gives
// `keptSaved`, and loading more gives `moreFailed`. When no read is running the new reason is
// dropped and the state stands.
PageLoad PageLoad::failing(Reason reason) const {
    switch (case_) {
        case Case::loading:
        case Case::slow: return failed(reason);
        case Case::refreshing: return keptSaved(reason);
        case Case::loadingMore: return moreFailed(reason);
        default: return *this;
    }
}

bool PageLoad::needsAuthorization() const {
    return reason_ == Reason(Reason::noPermission);
}

// These are the same four cases that `failing` acts on; a new busy case must be added to both.
bool PageLoad::isBusy() const {
    return case_ == Case::loading || case_ == Case::slow || case_ == Case::refreshing || case_ == Case::loadingMore;
}

// `loadingMore` and `moreFailed` are left out, as is `ready`.
bool PageLoad::isPageLevel() const {
    return case_ == Case::failed || case_ == Case::keptSaved || case_ == Case::loading || case_ == Case::slow ||
           case_ == Case::refreshing;
}

// `refreshing` and `keptSaved` are not listed because both stand for a page that still has
// something to show.
bool PageLoad::hasNoContent() const {
    return case_ == Case::failed || case_ == Case::loading || case_ == Case::slow;
}

}  // namespace lorvane
