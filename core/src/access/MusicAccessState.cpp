// The access states' sentences and the state an access error stands for.
#include "LorvaneCore/access/MusicAccessState.h"

#include <algorithm>
#include <array>

#include "LorvaneCore/access/ClassifiedError.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane {

namespace {

// Maps an error met while checking playback access to a state, and a state to the sentence shown
// for it. The constructor calls stateFor, which looks for a URLError whose case is in this list of
// failures to reach a host. Other errors, including URL errors outside the list, become
// serviceUnavailable. A further connection failure has to be added here before it leads to the
// advice to check the connection.
constexpr std::array networkCodes{
    URLError::Case::notConnectedToInternet, URLError::Case::networkConnectionLost, URLError::Case::timedOut,
    URLError::Case::cannotFindHost,         URLError::Case::cannotConnectToHost,   URLError::Case::dnsLookupFailed,
};

MusicAccessState::Value stateFor(const std::exception& error) {
    const auto* urlError = ClassifiedError(error).as<URLError>();
    // The pointer is null when the error is no URLError, so it has to be tested before errorCase
    // is read.
    if (urlError != nullptr &&
        std::find(networkCodes.begin(), networkCodes.end(), urlError->errorCase()) != networkCodes.end()) {
        return MusicAccessState::networkUnavailable;
    }
    return MusicAccessState::serviceUnavailable;
}

}  // namespace

MusicAccessState::MusicAccessState(const std::exception& error) : value(stateFor(error)) {}

std::string_view MusicAccessState::message() const {
    switch (value) {
    case checking: return "Checking Apple Music playback access. Please try again shortly.";
    case authorizationRequired: return "Allow Apple Music access in system settings.";
    case catalogPlaybackUnavailable:
        return "Apple Music has not enabled catalog playback for this account. Check Apple Music separately.";
    case networkUnavailable:
        return "Apple Music access could not be checked because of a connection problem. Check your connection "
               "and try again.";
    // These two states share the general sentence below. They are listed instead of using a
    // default label, so a compiler can warn about a state added later.
    case available:
    case serviceUnavailable: break;
    }
    return "Apple Music playback access is temporarily unavailable. Try again.";
}

}  // namespace lorvane
