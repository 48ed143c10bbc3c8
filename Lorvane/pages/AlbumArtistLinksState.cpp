// Choosing the album's artist links.
#include "Lorvane/pages/AlbumArtistLinksState.h"

namespace lorvane {

// Picks the links of an album's artist line: one per credited artist when the detail belongs to
// this album, else a single link from the subtitle, and none when that is empty too.
AlbumArtistLinksState AlbumArtistLinksState::of(const MusicResource& album, const std::optional<CatalogDetail>& detail,
                                                const PageLoad& load) {
    AlbumArtistLinksState state;
    const bool ownDetail = detail && detail->resource.id == album.id;
    if (ownDetail && detail->creditedArtists && !detail->creditedArtists->empty()) {
        for (const MusicResource& artist : *detail->creditedArtists) {
            state.links.push_back({.name = QString::fromStdString(artist.title), .artist = artist, .enabled = true});
        }
        return state;
    }
    if (album.subtitle.empty()) return state;
    const PageLoad::Case kind = load.kind();
    const bool busy = kind == PageLoad::Case::loading || kind == PageLoad::Case::slow ||
                      kind == PageLoad::Case::refreshing || kind == PageLoad::Case::loadingMore;
    // Inert only while busy without the album's own detail: a refresh that already holds it, but
    // without credits, leaves the link enabled.
    state.links.push_back(
        {.name = QString::fromStdString(album.subtitle), .artist = std::nullopt, .enabled = !(busy && !ownDetail)});
    return state;
}

}  // namespace lorvane
