// CatalogSongSearchCatalog: the playlist song picker's catalog searches, answered by the catalog
// service's song search and its sweep of song-picker reads.
#pragma once

#include <string>
#include <utility>

#include "Lorvane/catalog/MusicCatalogService.h"
#include "Lorvane/storage/SongSearchCatalog.h"

namespace lorvane {

class CatalogSongSearchCatalog final : public SongSearchCatalog {
public:
    // catalog outlives the adapter and every search it starts.
    explicit CatalogSongSearchCatalog(MusicCatalogService& catalog) : catalog_(catalog) {}

    async::Task<CatalogResults> searchSongs(std::string query, int offset) override {
        return catalog_.searchSongs(std::move(query), offset);
    }
    void cancelSongSearches() override { catalog_.pending().cancelSongPickerReads(); }

private:
    MusicCatalogService& catalog_;
};

}  // namespace lorvane
