// The discovery gateway over the Apple Music web API: the context (account digest, storefront,
// language), the favourite library artists page by page, and one artist's releases, playlists
// and similar artists. No state: no pacing, retries or caching (the pipeline's business).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "LorvaneCore/foundation/URL.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "Lorvane/catalog/MusicCatalogService.h"
#include "Lorvane/taste/DiscoveryCatalogGateway.h"
#include "Platform/music/MusicAccount.h"
#include "Platform/music/MusicDataClient.h"

namespace lorvane {

class AppleDiscoveryCatalog final : public DiscoveryCatalogGateway {
public:
    static constexpr const char* favoritesPath = "/v1/me/library/artists";

    // catalog, client, account and clock outlive the gateway. The catalog service's music
    // service reads an artist's catalog data, and its mappings turn the items into resources;
    // client reads the favourites pages; language gives the current locale's identifier.
    AppleDiscoveryCatalog(MusicCatalogService& catalog, platform::MusicDataClient& client,
                          platform::MusicAccount& account, std::function<std::string()> language,
                          const WallClock& clock);

    async::Task<DiscoveryContext> context() override;
    async::Task<DiscoveryFavoritePage> favoritePage(std::optional<URL> next) override;
    async::Task<DiscoveryArtistBundle> artistBundle(std::string artistID) override;

    // 64 lower-case hexadecimal characters: the SHA-256 digest of the token's UTF-8 bytes.
    static std::string accountDigest(const std::string& userToken);
    // The first page without a URL; otherwise the URL resolved and checked against the first
    // page (same scheme, host and port, path, known query names) with the forced query items.
    // DiscoveryCatalogError invalidResponse for anything else.
    URL favoritesURL(const std::optional<URL>& url) const;
    // Fails with the decoder's error when the page's shape is wrong; entries that are no usable
    // favourite are skipped.
    DiscoveryFavoritePage decodeFavoritePage(const std::string& body) const;

private:
    MusicCatalogService& catalog_;
    platform::MusicDataClient& client_;
    platform::MusicAccount& account_;
    std::function<std::string()> language_;
    const WallClock& clock_;
};

}  // namespace lorvane
