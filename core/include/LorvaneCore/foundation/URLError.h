// A URL-loading failure with the platform's error codes, thrown by the network layer and by
// address checks (badURL), and classified by the access and page-load rules.
#pragma once

#include <string>

#include "LorvaneCore/foundation/Error.h"

namespace lorvane {

class URLError final : public Error {
public:
    enum class Case {
        unknown = -1,
        cancelled = -999,
        badURL = -1000,
        timedOut = -1001,
        unsupportedURL = -1002,
        cannotFindHost = -1003,
        cannotConnectToHost = -1004,
        networkConnectionLost = -1005,
        dnsLookupFailed = -1006,
        httpTooManyRedirects = -1007,
        resourceUnavailable = -1008,
        notConnectedToInternet = -1009,
        internationalRoamingOff = -1018,
        dataNotAllowed = -1020,
        badServerResponse = -1011,
        cannotParseResponse = -1017,
        dataLengthExceedsMaximum = -1103,
        secureConnectionFailed = -1200,
        serverCertificateUntrusted = -1202,
    };

    explicit URLError(Case errorCase) : case_(errorCase) {}

    Case errorCase() const { return case_; }
    std::string description() const override;
    // The URL loading domain, and the case's platform code (-1009 for notConnectedToInternet).
    // The family ClassifiedError reads an error of this type by.
    static constexpr const char* errorDomain = "NSURLErrorDomain";
    std::string domain() const override { return errorDomain; }
    int code() const override { return static_cast<int>(case_); }

private:
    Case case_;
};

}  // namespace lorvane
