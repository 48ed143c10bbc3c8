// CatalogSearchAttribution: a song's credits for the search: the attribution store's stored ones
// first, else read through the catalog service and stored.
#pragma once

#include "Lorvane/catalog/MusicCatalogService.h"
#include "Lorvane/catalog/TrackAttributionStore.h"
#include "Lorvane/navigation/SearchAttribution.h"

namespace lorvane {

class CatalogSearchAttribution final : public SearchAttribution {
public:
    // Both outlive the adapter and every task it starts.
    CatalogSearchAttribution(TrackAttributionStore& store, MusicCatalogService& catalog)
        : store_(store), catalog_(catalog) {}

    async::Task<std::optional<SongAttribution>> attribution(Track track) override {
        MusicCatalogService* catalog = &catalog_;
        TrackAttributionStore::Fetch fetch = [catalog, track] { return TrackAttributionStore::fetch(track, *catalog); };
        return store_.attribution(std::move(track), std::move(fetch));
    }

private:
    TrackAttributionStore& store_;
    MusicCatalogService& catalog_;
};

}  // namespace lorvane
