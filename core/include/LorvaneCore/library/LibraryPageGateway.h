// The read of one library page of the web API: songs, playlists or a playlist's tracks.
#pragma once

#include <string>

#include "LorvaneAsync/Task.h"
#include "LorvaneCore/foundation/URL.h"

namespace lorvane {

class LibraryPageGateway {
public:
    virtual ~LibraryPageGateway() = default;

    // The bytes of the answer to a GET of url; refusals, connection failures and cancellation
    // are thrown.
    virtual async::Task<std::string> page(URL url) = 0;
};

}  // namespace lorvane
