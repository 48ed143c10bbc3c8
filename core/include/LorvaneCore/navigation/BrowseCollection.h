// The collection a browse list shows; a page without one is on the catalog side (home, a
// resource, a local playlist or search results).
#pragma once

namespace lorvane {

enum class BrowseCollection { library, pins, recent, localPlaylists, favorites, unidentifiedArtists };

}  // namespace lorvane
