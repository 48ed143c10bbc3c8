// Counting artwork URLs by kind of address.
#include "LorvaneCore/artwork/ArtworkInventory.h"

#include <algorithm>
#include <cctype>

namespace lorvane {

namespace {

// Counts artwork URLs by kind of address. of passes its URLs to add one at a time, and each raises
// total and exactly one of missing, trustedHTTPS, otherHTTPS, http, file and other, so these six
// add up to total. For other, the scheme's name is tallied as well, provided it has at most 40
// bytes and only characters allowed in a scheme.
constexpr std::size_t longestRecordedScheme = 40;

std::string lowercased(std::string text) {
    // std::tolower is undefined for negative values other than EOF, so each character is taken as
    // unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

// Expects a lowercased name, since capital letters count as invalid; an empty name passes.
bool ArtworkInventory::hasInvalidSchemeCharacter(std::string_view name) {
    constexpr std::string_view allowed = "abcdefghijklmnopqrstuvwxyz0123456789+.-";
    return name.find_first_not_of(allowed) != std::string_view::npos;
}

ArtworkInventory ArtworkInventory::of(const std::vector<std::optional<URL>>& urls, const ArtworkTrust& trust) {
    ArtworkInventory inventory;
    for (const auto& url : urls) inventory.add(url, trust);
    return inventory;
}

void ArtworkInventory::add(const std::optional<URL>& url, const ArtworkTrust& trust) {
    ++total;
    if (!url) {
        ++missing;
        return;
    }
    const std::string scheme = lowercased(url->scheme());
    if (scheme == "https") {
        ++(trust.isTrusted(*url) ? trustedHTTPS : otherHTTPS);
    } else if (scheme == "http") {
        ++http;
    } else if (scheme == "file") {
        ++file;
    } else {
        ++other;
        const std::string name = scheme.empty() ? "none" : scheme;
        // A name that is too long or has an invalid character still counts in other, so
        // nativeSchemes may add up to less than other.
        if (name.size() <= longestRecordedScheme && !hasInvalidSchemeCharacter(name)) ++nativeSchemes[name];
    }
}

}  // namespace lorvane
