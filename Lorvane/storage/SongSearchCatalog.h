// What the playlist song picker needs of the catalog: one page of a song search, and a way to
// stop every such search in flight.
#pragma once

#include <string>

#include "LorvaneAsync/Task.h"
#include "LorvaneCore/catalog/CatalogResults.h"

namespace lorvane {

class SongSearchCatalog {
public:
    virtual ~SongSearchCatalog() = default;
    virtual async::Task<CatalogResults> searchSongs(std::string query, int offset) = 0;
    // Stops the song-picker searches in flight; their waiters fail with a cancellation error.
    virtual void cancelSongSearches() = 0;
};

}  // namespace lorvane
