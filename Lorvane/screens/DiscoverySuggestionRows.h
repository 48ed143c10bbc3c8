// The two rows of the discovery block: "Albums for you", a sideways line of album cards, and
// "Playlists in motion", a column of playlist entries. Each suggestion reports when it is seen,
// opens its page, shows its connection when it came through a related artist, and has a menu to
// pin it and to ask for more or less from its artist. A suggestion without a resource is skipped.
// A row is built once and filled in place: an item whose suggestion still shows as it did stays,
// with the keys, while others come, go or move around it.
#pragma once

#include <QWidget>

#include <vector>

#include "Lorvane/pages/ResourceCardActions.h"
#include "Lorvane/screens/DiscoveryParts.h"
#include "Lorvane/tracks/ArtworkLoader.h"
#include "LorvaneCore/taste/DiscoverySuggestion.h"

class QMenu;

namespace lorvane {

struct DiscoverySuggestionRows {
    // A row with its heading and no item yet.
    static QWidget* albums(DiscoveryParts& parts, ResourceCardActions& cards, ArtworkLoader* artwork,
                           QWidget* parent = nullptr);
    static QWidget* playlists(DiscoveryParts& parts, ArtworkLoader* artwork, QWidget* parent = nullptr);
    // Shows `suggestions` in a row made above. An item that goes with the keys leaves them on the
    // item that takes its place, else on the one before it.
    static void fill(QWidget* row, const std::vector<DiscoverySuggestion>& suggestions);
    // The row's items in order: the album item (card and connection) or the playlist entry.
    static std::vector<QWidget*> items(QWidget* row);
    // Pin or unpin, then more or less from the suggestion's artist.
    static QMenu* menu(DiscoveryParts& parts, const DiscoverySuggestion& suggestion, const MusicResource& resource,
                       QWidget* parent);
    // "More from this artist" or "Less from this artist": saved when the choice is valid.
    static bool saveDirection(DiscoveryParts& parts, const DiscoverySuggestion& suggestion, bool more);
};

}  // namespace lorvane
