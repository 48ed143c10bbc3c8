// The read of one library playlists page (or playlist tracks page) of the web API.
#pragma once

#include <string>

#include "LorvaneAsync/Task.h"
#include "LorvaneCore/foundation/URL.h"

namespace lorvane {

class LibraryPlaylistGateway {
public:
    virtual ~LibraryPlaylistGateway() = default;

    // The bytes of the answer to a GET of url; refusals, connection failures and cancellation
    // are thrown.
    virtual async::Task<std::string> page(URL url) = 0;
};

}  // namespace lorvane
