// Page identity texts.
#include "LorvaneCore/navigation/PageScope.h"

#include "LorvaneCore/foundation/RawValue.h"
#include "LorvaneCore/model/ResourceKind.h"
#include "LorvaneCore/model/ResourceOrigin.h"

namespace lorvane::PageScope {

namespace {

std::string collectionText(const std::optional<BrowseCollection>& collection) {
    if (!collection) return "none";
    switch (*collection) {
        case BrowseCollection::library: return "library";
        case BrowseCollection::pins: return "pins";
        case BrowseCollection::recent: return "recent";
        case BrowseCollection::localPlaylists: return "localPlaylists";
        case BrowseCollection::favorites: return "favorites";
        case BrowseCollection::unidentifiedArtists: return "unidentifiedArtists";
    }
    // Reached only by a value outside the enumerators; it then reads like an absent collection.
    return "none";
}

// Kind and origin first: their texts hold no ":", so a raw value holding one cannot make two
// identifiers read alike.
std::string identifierText(const ResourceID& id) {
    return std::string(rawValue(id.kind)) + ":" + std::string(rawValue(id.origin)) + ":" + id.rawValue;
}

}  // namespace

// The first match wins: an exploring page ignores its playlist and resource, and a playlist
// ignores the resource. The leading word keeps the four forms apart, whatever text follows it.
std::string text(const Page& page) {
    if (page.isExploring) return "explore:" + page.exploreScope;
    if (page.playlistID) return "playlist:" + page.playlistID->uuidString();
    if (page.resource) {
        // Whether a playlist source is present is part of the identity, so the same resource with
        // and without one gives two different texts.
        return "resource:" + identifierText(page.resource->id) + ":" +
               (page.resource->playlistSource ? "appleMusicAPI" : "legacy");
    }
    // An absent search term and an empty one read alike. With neither a term nor a collection the
    // text is "browse::none:" followed by the category.
    return "browse:" + page.searchTerm.value_or("") + ":" + collectionText(page.collection) + ":" +
           std::string(rawValue(page.category));
}

}  // namespace lorvane::PageScope
