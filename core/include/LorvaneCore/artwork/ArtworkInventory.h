// ArtworkInventory: the artwork URLs of one list counted by kind of address (absent, trusted
// HTTPS, other HTTPS, HTTP, file, other), with the other schemes counted by name when it is sane.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LorvaneCore/artwork/ArtworkTrust.h"
#include "LorvaneCore/foundation/URL.h"

namespace lorvane {

struct ArtworkInventory {
    int total = 0;
    int missing = 0;
    int trustedHTTPS = 0;
    int otherHTTPS = 0;
    int http = 0;
    int file = 0;
    int other = 0;
    // Lower-cased scheme names ("none" for no scheme) of the URLs counted in `other`; a name
    // longer than 40 characters or with a character outside [a-z0-9+.-] is not recorded, so a
    // strange library cannot fill the log with junk.
    std::map<std::string, int> nativeSchemes;

    static ArtworkInventory of(const std::vector<std::optional<URL>>& urls, const ArtworkTrust& trust);
    // Counts one more address: a whole library is counted where it lies, not copied first.
    void add(const std::optional<URL>& url, const ArtworkTrust& trust);
    // True as soon as one character of name is outside "abcdefghijklmnopqrstuvwxyz0123456789+.-".
    static bool hasInvalidSchemeCharacter(std::string_view name);

    bool operator==(const ArtworkInventory&) const = default;
};

}  // namespace lorvane
