// Identifier lengths, artwork templates and durations of library page entries.
#include "LibraryEntryRules.h"

#include <cmath>

#include "LorvaneCore/foundation/Text.h"

namespace lorvane::libraryentry {

namespace {

std::string replacingAll(std::string text, std::string_view placeholder, std::string_view value) {
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

}  // namespace

bool hasLength(std::string_view text, std::size_t maximum) {
    if (text.empty()) return false;
    // A character takes at least one byte, so a short text needs no grapheme count.
    return text.size() <= maximum || text::graphemeCount(text) <= maximum;
}

std::optional<URL> artworkURL(std::string_view urlTemplate, std::string_view size) {
    return URL::make(replacingAll(replacingAll(std::string(urlTemplate), "{w}", size), "{h}", size));
}

std::optional<URL> trustedArtworkURL(std::string_view urlTemplate, std::string_view size, const ArtworkTrust& trust) {
    auto url = artworkURL(urlTemplate, size);
    if (url && trust.isTrusted(*url)) return url;
    return std::nullopt;
}

std::optional<double> seconds(std::optional<double> milliseconds) {
    if (!milliseconds || !std::isfinite(*milliseconds) || *milliseconds < 0) return std::nullopt;
    return *milliseconds / 1000.0;
}

}  // namespace lorvane::libraryentry
