// The codes of URL loading failures, as the network layer reports them to the core's rules.
#pragma once

namespace lorvane {

enum class URLErrorCode {
    unknown,
    cancelled,
    badURL,
    unsupportedURL,
    timedOut,
    cannotFindHost,
    cannotConnectToHost,
    networkConnectionLost,
    dnsLookupFailed,
    notConnectedToInternet,
    internationalRoamingOff,
    dataNotAllowed,
    httpTooManyRedirects,
    badServerResponse,
    cannotParseResponse,
    userAuthenticationRequired,
    secureConnectionFailed,
    serverCertificateUntrusted,
    serverCertificateHasBadDate,
    serverCertificateNotYetValid,
    serverCertificateHasUnknownRoot,
    clientCertificateRejected,
};

}  // namespace lorvane
