// The user-facing texts of URL-loading failures.
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane {

// Picks a fixed English sentence from case_ alone, so two errors of the same case read alike and
// no address or host name appears in the text.
std::string URLError::description() const {
    switch (case_) {
    case Case::cancelled: return "The request was cancelled.";
    case Case::badURL: return "The address is not valid.";
    case Case::timedOut: return "The request timed out.";
    case Case::unsupportedURL: return "The address is not supported.";
    case Case::cannotFindHost: return "A server with the specified hostname could not be found.";
    case Case::cannotConnectToHost: return "Could not connect to the server.";
    case Case::networkConnectionLost: return "The network connection was lost.";
    // The apostrophe here is a typographic one outside ASCII, so code that handles these texts
    // must not assume one byte per character.
    case Case::dnsLookupFailed: return "The server’s name could not be looked up.";
    case Case::httpTooManyRedirects: return "The server redirected too many times.";
    case Case::resourceUnavailable: return "The resource is unavailable.";
    case Case::notConnectedToInternet: return "The Internet connection appears to be offline.";
    case Case::internationalRoamingOff: return "International roaming is turned off.";
    case Case::dataNotAllowed: return "Data use is not allowed right now.";
    case Case::badServerResponse: return "The server returned a bad response.";
    case Case::cannotParseResponse: return "The server’s response could not be read.";
    case Case::dataLengthExceedsMaximum: return "The response is larger than allowed.";
    case Case::secureConnectionFailed: return "A secure connection to the server could not be made.";
    case Case::serverCertificateUntrusted: return "The server’s certificate is not trusted.";
    // Leaves the switch for the general sentence below. There is no default label, so compilers
    // that check enum switches can point out a new case that has no text.
    case Case::unknown: break;
    }
    // Also covers a value that matches no label, so the function returns a text on every path.
    return "The request failed.";
}

}  // namespace lorvane
