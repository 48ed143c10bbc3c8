// Classifications of Apple Music failures, first matching rule first.
#include "LorvaneCore/access/AccessFailure.h"

#include "LorvaneCore/access/ClassifiedError.h"
#include "LorvaneCore/access/ImportPacing.h"
#include "LorvaneCore/access/LibraryGatewayHTTPError.h"
#include "LorvaneCore/access/MusicDataRequestError.h"
#include "LorvaneCore/access/MusicTokenRequestError.h"
#include "LorvaneCore/catalog/CatalogError.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane {

namespace {

using Cause = AccessFailureCause;
using TokenProblem = AccessFailureCause::TokenProblem;

// Sorts a thrown error by its family and answers three separate questions about it: which cause a
// failed page load has, whether the failure is an ordinary one, and what extra text belongs in a
// log line. Each public function wraps the exception in a ClassifiedError and tests one family
// after another, so the first match decides and an unmatched error gets the fallback. The
// functions share no state and can be called in any order.
TokenProblem tokenProblem(MusicTokenRequestError::Case errorCase) {
    using C = MusicTokenRequestError::Case;
    switch (errorCase) {
    case C::developerTokenRequestFailed: return TokenProblem::developerTokenFailed;
    case C::userTokenRequestFailed: return TokenProblem::userTokenFailed;
    case C::permissionDenied:
    case C::userTokenRevoked: return TokenProblem::permissionDenied;
    case C::userNotSignedIn:
    case C::privacyAcknowledgementRequired: return TokenProblem::accountNotReady;
    // Breaking out instead of returning sends this case, and a value outside the enumeration, to
    // the one fallback below the switch.
    case C::unknown: break;
    }
    return TokenProblem::unknown;
}

bool isTokenRequestFailure(MusicTokenRequestError::Case errorCase) {
    return errorCase == MusicTokenRequestError::Case::developerTokenRequestFailed ||
           errorCase == MusicTokenRequestError::Case::userTokenRequestFailed;
}

}  // namespace

Cause pageLoadCause(const std::exception& error) {
    const ClassifiedError classified(error);
    if (const auto* urlError = classified.as<URLError>()) return Cause::connection(urlError->errorCase());
    if (const auto* token = classified.as<MusicTokenRequestError>()) return Cause::token(tokenProblem(token->errorCase()));
    if (const auto* catalog = classified.as<CatalogError>()) {
        // An unavailable catalog resource gets the same cause as an HTTP 404 refusal, so callers
        // handle both alike. The remaining catalog errors count as missing authorization.
        return catalog->errorCase() == CatalogError::Case::resourceUnavailable ? Cause::refused(404) : Cause::notAuthorized();
    }
    const auto refusal = LibraryGatewayHTTPError::from(classified);
    if (!refusal) return Cause::other();
    return refusal->isUnreadable() ? Cause::unreadableRefusal() : Cause::refused(refusal->status());
}

// False for failed developer or user token requests, unreadable refusals and retryable statuses.
// Everything else is ordinary, including connection errors and errors of no known family, because
// the last line answers true.
bool isOrdinaryFailure(const std::exception& error) {
    const ClassifiedError classified(error);
    if (const auto* token = classified.as<MusicTokenRequestError>()) return !isTokenRequestFailure(token->errorCase());
    if (const auto* refusal = classified.as<LibraryGatewayHTTPError>()) {
        return !refusal->isUnreadable() && !ImportPacing::isRetryableStatus(refusal->status());
    }
    if (const auto* request = classified.as<MusicDataRequestError>()) return !ImportPacing::isRetryableStatus(request->status());
    return true;
}

// Every non-empty result starts with a space, since the caller appends it directly to a finished
// description. An error with nothing to add gives an empty string.
std::string accessFailureDetail(const std::exception& error) {
    const ClassifiedError classified(error);
    if (const auto* token = classified.as<MusicTokenRequestError>()) {
        return " musicKitCase=" + std::string(rawValue(token->errorCase()));
    }
    if (const auto* refusal = classified.as<LibraryGatewayHTTPError>()) {
        return refusal->isUnreadable() ? std::string(" unreadableAnswer=true") : " status=" + std::to_string(refusal->status());
    }
    if (const auto* request = classified.as<MusicDataRequestError>()) {
        return " status=" + std::to_string(request->status()) + " apiCode=" + std::to_string(request->apiCode()) +
               " title=" + request->title();
    }
    return std::string();
}

}  // namespace lorvane
