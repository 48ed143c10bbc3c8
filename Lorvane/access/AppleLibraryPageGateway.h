// AppleLibraryPageGateway: library pages from the Apple Music web API, and the song and playlist
// imports wired to it, to the traffic and to the data client's configured root.
#pragma once

#include <memory>
#include <string>

#include "LorvaneCore/access/AppleTraffic.h"
#include "LorvaneCore/library/LibraryPageGateway.h"
#include "LorvaneCore/library/LibraryPlaylistImport.h"
#include "LorvaneCore/library/LibrarySongImport.h"
#include "Platform/music/MusicAccount.h"
#include "Platform/music/MusicDataClient.h"

namespace lorvane {

class AppleLibraryPageGateway final : public LibraryPageGateway {
public:
    // client and account outlive the gateway.
    AppleLibraryPageGateway(platform::MusicDataClient& client, const platform::MusicAccount& account)
        : client_(client), account_(account) {}

    // fetchAuthorizedLibraryPage of url.
    async::Task<std::string> page(URL url) override;

    // Imports whose pages pass the traffic as background reads and stay on the client's API root.
    static LibrarySongImport makeSongImport(platform::MusicDataClient& client, const platform::MusicAccount& account,
                                            AppleTraffic& traffic);
    static LibraryPlaylistImport makePlaylistImport(platform::MusicDataClient& client,
                                                    const platform::MusicAccount& account, AppleTraffic& traffic);

private:
    platform::MusicDataClient& client_;
    const platform::MusicAccount& account_;
};

}  // namespace lorvane
