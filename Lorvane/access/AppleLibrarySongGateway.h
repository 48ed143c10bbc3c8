// AppleLibrarySongGateway: library songs pages from the Apple Music web API, and the song import
// wired to it, to the traffic and to the data client's configured root.
#pragma once

#include <memory>
#include <string>

#include "LorvaneCore/access/AppleTraffic.h"
#include "LorvaneCore/library/LibrarySongGateway.h"
#include "LorvaneCore/library/LibrarySongImport.h"
#include "Platform/music/MusicAccount.h"
#include "Platform/music/MusicDataClient.h"

namespace lorvane {

class AppleLibrarySongGateway final : public LibrarySongGateway {
public:
    // client and account outlive the gateway.
    AppleLibrarySongGateway(platform::MusicDataClient& client, const platform::MusicAccount& account)
        : client_(client), account_(account) {}

    // fetchAuthorizedLibraryPage of url.
    async::Task<std::string> page(URL url) override;

    // A song import whose pages pass the traffic as background reads and stay on the client's
    // API root.
    static LibrarySongImport makeImport(platform::MusicDataClient& client, const platform::MusicAccount& account,
                                        AppleTraffic& traffic);

private:
    platform::MusicDataClient& client_;
    const platform::MusicAccount& account_;
};

}  // namespace lorvane
