// What an artwork download accepts of the server's answer.
#include "LorvaneCore/artwork/ArtworkResponseRules.h"

namespace lorvane {

// Sets what an artwork download accepts: status 200 alone, a MIME type starting with image/, and
// at most maximumBytes, tested on the declared length and on the bytes collected.
bool ArtworkResponseRules::acceptsStatus(int status) {
    return status == 200;
}

bool ArtworkResponseRules::acceptsDeclaredLength(std::optional<std::int64_t> length) {
    // An absent or negative length counts as undeclared and passes, which leaves the limit to
    // acceptsBodySize.
    return !length || *length < 0 || *length <= maximumBytes;
}

bool ArtworkResponseRules::acceptsMimeType(std::optional<std::string_view> mimeType) {
    // A missing type is refused, and the prefix is compared with case.
    return mimeType && mimeType->starts_with("image/");
}

bool ArtworkResponseRules::acceptsBodySize(std::int64_t collected) {
    return collected <= maximumBytes;
}

}  // namespace lorvane
