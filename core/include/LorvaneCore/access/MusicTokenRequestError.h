// Why a request could not carry its Apple Music tokens.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "LorvaneCore/foundation/Error.h"
#include "LorvaneCore/foundation/RawValue.h"

namespace lorvane {

// Carries one reason, fixed at construction, through the shared Error interface: the domain names
// the family and the code tells the reasons apart within it. The RawValues table below pairs the
// same reasons with text, so a new reason has to be added in both places.
class MusicTokenRequestError final : public Error {
public:
    // Declaration order matters because code() returns the position: a case inserted before
    // unknown shifts the codes after it.
    enum class Case {
        developerTokenRequestFailed,
        userTokenRequestFailed,
        permissionDenied,
        userTokenRevoked,
        userNotSignedIn,
        privacyAcknowledgementRequired,
        unknown,
    };

    explicit MusicTokenRequestError(Case errorCase) : case_(errorCase) {}

    Case errorCase() const { return case_; }
    std::string description() const override;
    // The family ClassifiedError reads an error of this type by.
    static constexpr const char* errorDomain = "lorvane.MusicTokenRequestError";
    std::string domain() const override { return errorDomain; }
    // Counts from 0, so userTokenRevoked gives 3 and unknown gives 6.
    int code() const override { return static_cast<int>(case_); }

private:
    Case case_;
};

template <>
struct RawValues<MusicTokenRequestError::Case> {
    using C = MusicTokenRequestError::Case;
    static constexpr std::string_view typeName = "MusicTokenRequestError";
    // The array's size is deduced from the pairs, so a case left out here still compiles.
    static constexpr std::array cases{
        std::pair{C::developerTokenRequestFailed, std::string_view("developerTokenRequestFailed")},
        std::pair{C::userTokenRequestFailed, std::string_view("userTokenRequestFailed")},
        std::pair{C::permissionDenied, std::string_view("permissionDenied")},
        std::pair{C::userTokenRevoked, std::string_view("userTokenRevoked")},
        std::pair{C::userNotSignedIn, std::string_view("userNotSignedIn")},
        std::pair{C::privacyAcknowledgementRequired, std::string_view("privacyAcknowledgementRequired")},
        std::pair{C::unknown, std::string_view("unknown")},
    };
};

}  // namespace lorvane
