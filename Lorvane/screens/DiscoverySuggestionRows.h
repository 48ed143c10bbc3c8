// The two rows of the discovery block: "Albums for you", a sideways line of album cards, and
// "Playlists in motion", a column of playlist entries. Each suggestion reports when it is seen,
// opens its page, shows its connection when it came through a related artist, and has a menu to
// pin it and to ask for more or less from its artist. A suggestion without a resource is skipped.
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
    static QWidget* albums(DiscoveryParts& parts, ResourceCardActions& cards, ArtworkLoader* artwork,
                           const std::vector<DiscoverySuggestion>& suggestions, QWidget* parent = nullptr);
    static QWidget* playlists(DiscoveryParts& parts, ArtworkLoader* artwork,
                              const std::vector<DiscoverySuggestion>& suggestions, QWidget* parent = nullptr);
    // Pin or unpin, then more or less from the suggestion's artist.
    static QMenu* menu(DiscoveryParts& parts, const DiscoverySuggestion& suggestion, const MusicResource& resource,
                       QWidget* parent);
    // "More from this artist" or "Less from this artist": saved when the choice is valid.
    static bool saveDirection(DiscoveryParts& parts, const DiscoverySuggestion& suggestion, bool more);
};

}  // namespace lorvane
