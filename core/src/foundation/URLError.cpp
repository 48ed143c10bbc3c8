// The user-facing texts of URL-loading failures.
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane {

std::string URLError::description() const {
    switch (code_) {
    case Code::cancelled: return "The request was cancelled.";
    case Code::badURL: return "The address is not valid.";
    case Code::timedOut: return "The request timed out.";
    case Code::unsupportedURL: return "The address is not supported.";
    case Code::cannotFindHost: return "A server with the specified hostname could not be found.";
    case Code::cannotConnectToHost: return "Could not connect to the server.";
    case Code::networkConnectionLost: return "The network connection was lost.";
    case Code::dnsLookupFailed: return "The server’s name could not be looked up.";
    case Code::httpTooManyRedirects: return "The server redirected too many times.";
    case Code::resourceUnavailable: return "The resource is unavailable.";
    case Code::notConnectedToInternet: return "The Internet connection appears to be offline.";
    case Code::internationalRoamingOff: return "International roaming is turned off.";
    case Code::dataNotAllowed: return "Data use is not allowed right now.";
    case Code::badServerResponse: return "The server returned a bad response.";
    case Code::cannotParseResponse: return "The server’s response could not be read.";
    case Code::dataLengthExceedsMaximum: return "The response is larger than allowed.";
    case Code::secureConnectionFailed: return "A secure connection to the server could not be made.";
    case Code::serverCertificateUntrusted: return "The server’s certificate is not trusted.";
    case Code::unknown: break;
    }
    return "The request failed.";
}

}  // namespace lorvane
