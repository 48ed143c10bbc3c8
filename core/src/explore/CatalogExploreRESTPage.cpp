// Decoding of a web API page of the Explore reads, and the artwork and resource rules over it.
#include "LorvaneCore/explore/CatalogExploreRESTPage.h"

namespace lorvane {

namespace {

// Decodes web pages of Explore entries and turns them into resources with usable artwork
// addresses. Decoding keeps each entry's type as plain text, and resources later filters by it.
// Artwork templates are filled in and checked only at that point, so a bad cover costs the picture
// and not the entry.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search goes on after the inserted text, so a replacement is never scanned again. The
    // text searched for must not be empty, or the loop would not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

// "a/{w}x{h}{c}.{f}" becomes "a/320x320bb.jpg" before it is parsed as an address.
std::optional<URL> CatalogExploreRESTPage::artworkURL(std::string_view artworkTemplate, const ArtworkTrust& trust) {
    std::string text(artworkTemplate);
    replaceAll(text, "{w}", "320");
    replaceAll(text, "{h}", "320");
    replaceAll(text, "{f}", "jpg");
    replaceAll(text, "{c}", "bb");
    // A brace still left means a placeholder not handled above, so no address is made.
    if (text.find_first_of("{}") != std::string::npos) return std::nullopt;
    std::optional<URL> url = URL::make(text);
    if (!url || !trust.isTrusted(*url)) return std::nullopt;
    return url;
}

std::vector<MusicResource> CatalogExploreRESTPage::resources(ResourceKind kind, const std::vector<Entry>& entries,
                                                             const ArtworkTrust& trust) {
    // Any kind other than station selects playlists, yet the ids below carry the kind passed in,
    // so callers should pass only station or playlist.
    const std::string_view wanted = kind == ResourceKind::station ? "stations" : "playlists";
    std::vector<MusicResource> result;
    for (const Entry& entry : entries) {
        if (entry.type != wanted) continue;
        const Attributes& attributes = entry.attributes;
        MusicResource resource{.id = ResourceID{entry.id, kind, ResourceOrigin::catalog}, .title = attributes.name};
        // A curator name that is present wins even if it is empty; the station provider is used
        // only when there is none.
        resource.subtitle = attributes.curatorName ? *attributes.curatorName
                                                   : attributes.stationProviderName.value_or(std::string());
        if (attributes.artwork) resource.artworkURL = artworkURL(attributes.artwork->url, trust);
        result.push_back(std::move(resource));
    }
    return result;
}

}  // namespace lorvane

namespace lorvane::json {

CatalogExploreRESTPage::Artwork Coding<CatalogExploreRESTPage::Artwork>::decode(const Json& value) {
    return {required<std::string>(value, "url")};
}

CatalogExploreRESTPage::Attributes Coding<CatalogExploreRESTPage::Attributes>::decode(const Json& value) {
    CatalogExploreRESTPage::Attributes attributes;
    attributes.name = required<std::string>(value, "name");
    attributes.artwork = optional<CatalogExploreRESTPage::Artwork>(value, "artwork");
    attributes.curatorName = optional<std::string>(value, "curatorName");
    attributes.stationProviderName = optional<std::string>(value, "stationProviderName");
    return attributes;
}

CatalogExploreRESTPage::Entry Coding<CatalogExploreRESTPage::Entry>::decode(const Json& value) {
    CatalogExploreRESTPage::Entry entry;
    entry.id = required<std::string>(value, "id");
    entry.type = required<std::string>(value, "type");
    entry.attributes = required<CatalogExploreRESTPage::Attributes>(value, "attributes");
    return entry;
}

CatalogExploreRESTPage Coding<CatalogExploreRESTPage>::decode(const Json& value) {
    CatalogExploreRESTPage page;
    page.data = required<std::vector<CatalogExploreRESTPage::Entry>>(value, "data");
    // An absent value marks the last page; the curator search derives hasMore from it.
    page.next = optional<std::string>(value, "next");
    return page;
}

}  // namespace lorvane::json
