// The page-load scenes ("load-…"): a search, album, home, Explore or artist page in a loading,
// slow, refreshing, kept or failed state, set directly without a read.
#pragma once

#include <optional>
#include <string>

#include "Lorvane/snapshot/SnapshotModel.h"
#include "LorvaneCore/catalog/CatalogDetail.h"
#include "LorvaneCore/navigation/PageLoad.h"

namespace lorvane {

class SnapshotLoadScenes final {
public:
    static constexpr const char* sampleQuery = "Fennel Radio";

    static void apply(const std::string& scene, SnapshotModel& model);
    static void showSearchPage(SnapshotModel& model, const PageLoad& load, bool keepsContent);
    static void showAlbumDetail(SnapshotModel& model, const std::optional<MusicResource>& album, bool withDetail);
    static void showArtistMoreFailed(SnapshotModel& model);
    static PageLoad::Reason reason(const std::string& scene);

    // The album page's sample detail over the page's songs.
    static CatalogDetail albumDetail(const MusicResource& album, const std::vector<Track>& tracks);
    // Three "Lantern Years" albums, album-0 to album-2, by the first sample artist.
    static std::vector<MusicResource> sampleAlbums(const std::string& prefix);
};

}  // namespace lorvane
