// Rules shared by the mappings of the library web pages: identifier lengths, artwork templates
// and durations.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "LorvaneCore/artwork/ArtworkTrust.h"
#include "LorvaneCore/foundation/URL.h"

namespace lorvane::libraryentry {

inline constexpr std::size_t maximumIDLength = 256;
// Artwork sizes of the web readers: songs at 240 by 240, artists and playlists at 320 by 320.
inline constexpr std::string_view songArtworkSize = "240";
inline constexpr std::string_view resourceArtworkSize = "320";

// Between 1 and maximum user-perceived characters.
bool hasLength(std::string_view text, std::size_t maximum);

// The template with every "{w}", then every "{h}", replaced by size, as a URL; none when the
// text is no absolute URL.
std::optional<URL> artworkURL(std::string_view urlTemplate, std::string_view size);

// The same, kept only when the trust rule accepts it.
std::optional<URL> trustedArtworkURL(std::string_view urlTemplate, std::string_view size, const ArtworkTrust& trust);

// Milliseconds as seconds, when finite and not negative.
std::optional<double> seconds(std::optional<double> milliseconds);

}  // namespace lorvane::libraryentry
