// The texts shown when a request cannot get its tokens.
#include "LorvaneCore/access/MusicTokenRequestError.h"

namespace lorvane {

// Gives the sentence for each reason why a request got no developer or user token. The unknown
// case leaves the switch for the general sentence at the end, which also covers a value outside
// the enumerators; with no default label, a compiler can warn about a new case left out.
std::string MusicTokenRequestError::description() const {
    switch (case_) {
    case Case::developerTokenRequestFailed: return "The Apple Music developer token could not be obtained.";
    case Case::userTokenRequestFailed: return "The Apple Music user token could not be obtained.";
    case Case::permissionDenied: return "Lorvane does not have permission to use Apple Music.";
    case Case::userTokenRevoked: return "The Apple Music user token was revoked.";
    case Case::userNotSignedIn: return "Sign in to Apple Music to continue.";
    case Case::privacyAcknowledgementRequired: return "Open Apple Music once to accept its privacy terms.";
    case Case::unknown: break;
    }
    return "The Apple Music tokens could not be obtained.";
}

}  // namespace lorvane
