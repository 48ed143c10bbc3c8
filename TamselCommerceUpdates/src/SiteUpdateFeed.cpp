// The feed's request: its policy set on the request itself, so a shared manager's cookie jar,
// cache and redirect habits play no part.
#include "TamselCommerceUpdates/SiteUpdateFeed.h"

#include <memory>

#include <QNetworkRequest>
#include <QUrl>

#include "FeedExchange.h"
#include "LorvaneAsync/Cancellation.h"

namespace tamsel {

namespace async = lorvane::async;

namespace {

// Builds one GET for the feed address and hands its reply to a FeedExchange, which yields the body
// or throws UpdateFailure.
QNetworkRequest feedRequest(const UpdateSite& site) {
    const std::string& address = site.feedAddress().absoluteString();
    QNetworkRequest request(QUrl::fromEncoded(QByteArray(address.data(), qsizetype(address.size())), QUrl::StrictMode));
    // A redirect is not followed: a 301 arrives as its own status, and the exchange ends it as
    // unreachable because it is not 200.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setRawHeader("User-Agent", "Dunmerrow");
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Accept-Language", "*");
    return request;
}

}  // namespace

SiteUpdateFeed::SiteUpdateFeed(QNetworkAccessManager& manager, async::ContinuousClock& clock, UpdateSite site)
    : manager_(manager), clock_(clock), site_(std::move(site)) {}

async::Task<std::string> SiteUpdateFeed::fetch() {
    // Tested before the request is made, so a fetch cancelled early opens no connection.
    if (async::isCancelled()) {
        throw UpdateFailure(UpdateFailure::Case::unreachable);
    }
    // Shared ownership lets the waiting coroutine and its cancel handler keep the exchange alive,
    // while the time watcher holds only a weak pointer.
    auto exchange = std::make_shared<FeedExchange>(manager_.get(feedRequest(site_)), clock_);
    co_return co_await FeedExchange::result(std::move(exchange));
}

}  // namespace tamsel
