// NetworkArtworkSource: artwork downloads over one network manager with a disk response cache:
// no cookies, trusted redirects only, status 200, an image type, at most 8 MiB, and time-outs
// of 20 s of silence and 30 s in all on the injected clock.
#pragma once

#include <filesystem>
#include <functional>

#include <QNetworkAccessManager>
#include <QPointer>
#include <QUrl>

#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneCore/artwork/ArtworkTrust.h"
#include "Platform/artwork/ArtworkSource.h"

class QNetworkDiskCache;

namespace lorvane::platform {

class NetworkArtworkSource final : public ArtworkSource {
public:
    static constexpr std::int64_t diskCacheBytes = 128 * 1024 * 1024;
    static constexpr std::chrono::seconds requestTimeout{20};
    static constexpr std::chrono::seconds resourceTimeout{30};
    // More hops than any artwork host needs; a loop ends as a refused answer.
    static constexpr int maximumRedirects = 10;

    // Where a trusted address is fetched from: the address itself, except in tests, which
    // answer the artwork host from a loopback server.
    using Address = std::function<QUrl(const URL&)>;

    // manager is the downloads' own (it takes the disk cache, kept in cacheFolder, and its
    // responses are cached by the server's rules); it and clock outlive the source.
    NetworkArtworkSource(QNetworkAccessManager& manager, const std::filesystem::path& cacheFolder,
                         async::ContinuousClock& clock, ArtworkTrust trust, Address address = {});

    async::Task<std::optional<std::string>> fetch(URL url) override;
    ArtworkCacheUsage responseCacheUsage() const override;
    void clearResponses() override;

private:
    QNetworkAccessManager& manager_;
    QPointer<QNetworkDiskCache> cache_;
    async::ContinuousClock& clock_;
    ArtworkTrust trust_;
    Address address_;
};

}  // namespace lorvane::platform
