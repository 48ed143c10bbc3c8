// AppleLibraryPlaylistGateway: library playlists and playlist tracks pages from the Apple Music
// web API, and the playlist import wired to it, to the traffic and to the data client's root.
#pragma once

#include <memory>
#include <string>

#include "LorvaneCore/access/AppleTraffic.h"
#include "LorvaneCore/library/LibraryPlaylistGateway.h"
#include "LorvaneCore/library/LibraryPlaylistImport.h"
#include "Platform/music/MusicAccount.h"
#include "Platform/music/MusicDataClient.h"

namespace lorvane {

class AppleLibraryPlaylistGateway final : public LibraryPlaylistGateway {
public:
    // client and account outlive the gateway.
    AppleLibraryPlaylistGateway(platform::MusicDataClient& client, const platform::MusicAccount& account)
        : client_(client), account_(account) {}

    // fetchAuthorizedLibraryPage of url.
    async::Task<std::string> page(URL url) override;

    // A playlist import whose pages pass the traffic as background reads and stay on the client's
    // API root.
    static LibraryPlaylistImport makeImport(platform::MusicDataClient& client, const platform::MusicAccount& account,
                                        AppleTraffic& traffic);

private:
    platform::MusicDataClient& client_;
    const platform::MusicAccount& account_;
};

}  // namespace lorvane
