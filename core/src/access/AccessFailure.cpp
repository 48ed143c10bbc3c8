// Classifications of Apple Music failures, first matching rule first.
#include "LorvaneCore/access/AccessFailure.h"

#include <variant>

#include "LorvaneCore/access/ImportPacing.h"
#include "LorvaneCore/access/LibraryGatewayHTTPError.h"
#include "LorvaneCore/access/MusicDataRequestError.h"
#include "LorvaneCore/access/MusicTokenRequestError.h"
#include "LorvaneCore/catalog/CatalogError.h"
#include "LorvaneCore/foundation/Overloaded.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane {

namespace {

using Cause = AccessFailureCause;
using TokenProblem = AccessFailureCause::TokenProblem;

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

// A thrown error as one of the failures these rules tell apart, or as itself when it is none.
using Classified = std::variant<const std::exception*, const URLError*, const MusicTokenRequestError*,
                                const CatalogError*, const LibraryGatewayHTTPError*, const MusicDataRequestError*>;

Classified classifyFailure(const std::exception& error) {
    if (const auto* urlError = dynamic_cast<const URLError*>(&error)) return urlError;
    if (const auto* token = dynamic_cast<const MusicTokenRequestError*>(&error)) return token;
    if (const auto* catalog = dynamic_cast<const CatalogError*>(&error)) return catalog;
    if (const auto* refusal = dynamic_cast<const LibraryGatewayHTTPError*>(&error)) return refusal;
    if (const auto* request = dynamic_cast<const MusicDataRequestError*>(&error)) return request;
    return &error;
}

}  // namespace

Cause pageLoadCause(const std::exception& error) {
    return std::visit(
        Overloaded{
            [](const URLError* urlError) { return Cause::connection(urlError->errorCase()); },
            [](const MusicTokenRequestError* token) { return Cause::token(tokenProblem(token->errorCase())); },
            [](const CatalogError* catalog) {
                return catalog->errorCase() == CatalogError::Case::resourceUnavailable ? Cause::refused(404)
                                                                                        : Cause::notAuthorized();
            },
            [&error](const auto*) {
                const auto refusal = LibraryGatewayHTTPError::from(error);
                if (!refusal) return Cause::other();
                return refusal->isUnreadable() ? Cause::unreadableRefusal() : Cause::refused(refusal->status());
            },
        },
        classifyFailure(error));
}

bool isOrdinaryFailure(const std::exception& error) {
    return std::visit(
        Overloaded{
            [](const MusicTokenRequestError* token) { return !isTokenRequestFailure(token->errorCase()); },
            [](const LibraryGatewayHTTPError* refusal) {
                return !refusal->isUnreadable() && !ImportPacing::isRetryableStatus(refusal->status());
            },
            [](const MusicDataRequestError* request) { return !ImportPacing::isRetryableStatus(request->status()); },
            [](const auto*) { return true; },
        },
        classifyFailure(error));
}

std::string accessFailureDetail(const std::exception& error) {
    return std::visit(
        Overloaded{
            [](const MusicTokenRequestError* token) {
                return " musicKitCase=" + std::string(rawValue(token->errorCase()));
            },
            [](const LibraryGatewayHTTPError* refusal) {
                return refusal->isUnreadable() ? std::string(" unreadableAnswer=true")
                                               : " status=" + std::to_string(refusal->status());
            },
            [](const MusicDataRequestError* request) {
                return " status=" + std::to_string(request->status()) +
                       " apiCode=" + std::to_string(request->apiCode()) + " title=" + request->title();
            },
            [](const auto*) { return std::string(); },
        },
        classifyFailure(error));
}

}  // namespace lorvane
