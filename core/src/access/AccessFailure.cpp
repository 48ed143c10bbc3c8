// Classifications of Apple Music failures, first matching rule first.
#include "LorvaneCore/access/AccessFailure.h"

#include "LorvaneCore/access/ImportPacing.h"
#include "LorvaneCore/access/LibraryGatewayHTTPError.h"
#include "LorvaneCore/access/MusicDataRequestError.h"
#include "LorvaneCore/access/MusicTokenRequestError.h"
#include "LorvaneCore/catalog/CatalogError.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane {

namespace {

using Cause = PageLoad::Reason::Cause;
using TokenProblem = PageLoad::Reason::TokenProblem;

TokenProblem tokenProblem(MusicTokenRequestError::Case errorCase) {
    using C = MusicTokenRequestError::Case;
    switch (errorCase) {
    case C::developerTokenRequestFailed: return TokenProblem::developerTokenFailed;
    case C::userTokenRequestFailed: return TokenProblem::userTokenFailed;
    case C::permissionDenied:
    case C::userTokenRevoked: return TokenProblem::permissionDenied;
    case C::userNotSignedIn:
    case C::privacyAcknowledgementRequired: return TokenProblem::accountNotReady;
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
    if (const auto* urlError = dynamic_cast<const URLError*>(&error)) {
        return Cause::connection(urlError->errorCase());
    }
    if (const auto* token = dynamic_cast<const MusicTokenRequestError*>(&error)) {
        return Cause::token(tokenProblem(token->errorCase()));
    }
    if (const auto* catalog = dynamic_cast<const CatalogError*>(&error)) {
        return catalog->errorCase() == CatalogError::Case::resourceUnavailable ? Cause::refused(404)
                                                                                : Cause::notAuthorized();
    }
    const auto refusal = LibraryGatewayHTTPError::from(error);
    if (!refusal) {
        return Cause::other();
    }
    return refusal->isUnreadable() ? Cause::unreadableRefusal() : Cause::refused(refusal->status());
}

bool isOrdinaryFailure(const std::exception& error) {
    if (const auto* token = dynamic_cast<const MusicTokenRequestError*>(&error)) {
        return !isTokenRequestFailure(token->errorCase());
    }
    if (const auto* refusal = dynamic_cast<const LibraryGatewayHTTPError*>(&error)) {
        return !refusal->isUnreadable() && !ImportPacing::isRetryableStatus(refusal->status());
    }
    if (const auto* request = dynamic_cast<const MusicDataRequestError*>(&error)) {
        return !ImportPacing::isRetryableStatus(request->status());
    }
    return true;
}

std::string accessFailureDetail(const std::exception& error) {
    if (const auto* token = dynamic_cast<const MusicTokenRequestError*>(&error)) {
        return " musicKitCase=" + std::string(rawValue(token->errorCase()));
    }
    if (const auto* refusal = dynamic_cast<const LibraryGatewayHTTPError*>(&error)) {
        return refusal->isUnreadable() ? " unreadableAnswer=true" : " status=" + std::to_string(refusal->status());
    }
    if (const auto* request = dynamic_cast<const MusicDataRequestError*>(&error)) {
        return " status=" + std::to_string(request->status()) + " apiCode=" + std::to_string(request->apiCode()) +
               " title=" + request->title();
    }
    return {};
}

}  // namespace lorvane
