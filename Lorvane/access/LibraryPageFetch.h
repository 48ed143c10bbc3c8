// The one GET of a library web API page through the platform's data client, with and without
// the authorization check the library readers need first.
#pragma once

#include <cstddef>
#include <string>

#include "LorvaneAsync/Task.h"
#include "LorvaneCore/foundation/URL.h"
#include "Platform/music/MusicAccount.h"
#include "Platform/music/MusicDataClient.h"

namespace lorvane {

// No library answer is read past this many bytes.
inline constexpr std::size_t libraryPageMaximumBytes = 8388608;

// The answer's bytes of a GET of url with a time-out of 60 s. An answer over 8 MiB is given up
// while it arrives and ends as CatalogError resourceUnavailable, the readers' own refusal of an
// answer over its bound; every other failure (a refusal with its status, a connection error, a
// token error, cancellation) is thrown unchanged.
async::Task<std::string> fetchLibraryPage(platform::MusicDataClient& client, URL url);

// Checks cancellation, then requires authorization (CatalogError authorizationRequired, with no
// network use), then fetchLibraryPage.
async::Task<std::string> fetchAuthorizedLibraryPage(platform::MusicDataClient& client,
                                                    const platform::MusicAccount& account, URL url);

}  // namespace lorvane
