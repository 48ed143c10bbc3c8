// SiteUpdateFeed: the versions feed read from the maker's web site: one plain GET per check,
// without cookies, cache or redirects, read only up to the feed's largest size.
#pragma once

#include <chrono>

#include <QNetworkAccessManager>

#include "LorvaneAsync/ContinuousClock.h"
#include "TamselCommerceUpdates/UpdateFeed.h"
#include "TamselCommerceUpdates/UpdateSite.h"

namespace tamsel {

class SiteUpdateFeed final : public UpdateFeed {
public:
    // Longest silence while waiting for the answer or its next bytes, and longest whole fetch.
    static constexpr std::chrono::seconds requestTimeout{15};
    static constexpr std::chrono::seconds resourceTimeout{30};

    // manager and clock live on the main thread and outlive the feed. The manager may be shared:
    // each request sets its own policy, so its cookie jar and cache are neither read nor written.
    SiteUpdateFeed(QNetworkAccessManager& manager, lorvane::async::ContinuousClock& clock, UpdateSite site);

    // unreachable: no answer, an answer other than status 200 (redirects included, never
    // followed), a broken body, a time-out or cancellation; unreadable: a body past the feed's
    // largest size, given up as soon as it passes it.
    lorvane::async::Task<std::string> fetch() override;

private:
    QNetworkAccessManager& manager_;
    lorvane::async::ContinuousClock& clock_;
    UpdateSite site_;
};

}  // namespace tamsel
