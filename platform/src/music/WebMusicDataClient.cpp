// Building the web API request with its tokens, sending it, and awaiting the reply's end.
#include "Platform/music/WebMusicDataClient.h"

#include <memory>

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneCore/access/MusicTokenRequestError.h"
#include "LorvaneCore/foundation/URLError.h"
#include "ReplyExchange.h"

namespace lorvane::platform {

namespace {

// Sends one web API request with both tokens attached and returns its answer. The address, method
// and tokens are checked while the request is built, before the network manager is called. The
// reply then goes to a ReplyExchange, which applies the size limit and time-out and produces the
// answer or the error.
QByteArray bytes(const std::string& text) {
    return QByteArray(text.data(), qsizetype(text.size()));
}

QNetworkRequest networkRequest(const MusicDataRequest& request, const MusicTokens& tokens, const MusicAPIRoot& root) {
    // The tokens go to the web API and nowhere else.
    if (!root.contains(request.url)) {
        throw URLError(URLError::Case::badURL);
    }
    if (request.method != "GET" && request.method != "PUT" && request.method != "DELETE") {
        throw URLError(URLError::Case::unsupportedURL);
    }
    if (!tokens.developerToken()) {
        throw MusicTokenRequestError(MusicTokenRequestError::Case::developerTokenRequestFailed);
    }
    if (!tokens.musicUserToken()) {
        throw MusicTokenRequestError(MusicTokenRequestError::Case::userTokenRequestFailed);
    }
    // StrictMode makes a malformed address invalid instead of letting Qt repair it into a
    // different one from that compared with the root.
    const QUrl url = QUrl::fromEncoded(bytes(request.url.absoluteString()), QUrl::StrictMode);
    if (!url.isValid()) {
        throw URLError(URLError::Case::badURL);
    }
    QNetworkRequest result(url);
    // Qt then follows a redirect only to the same scheme, host and port, so the token fields set
    // below do not travel to another origin.
    result.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    // The user's library and account answers never reach a disk cache, whatever the manager has.
    result.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    result.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    for (const HTTPHeaders::Field& field : request.headers.fields()) {
        result.setRawHeader(bytes(field.name), bytes(field.value));
    }
    // Set after the request's own fields because setRawHeader replaces a field of the same name,
    // so a caller's Authorization value gives way to the token.
    result.setRawHeader("Authorization", "Bearer " + bytes(*tokens.developerToken()));
    result.setRawHeader("Music-User-Token", bytes(*tokens.musicUserToken()));
    return result;
}

}  // namespace

WebMusicDataClient::WebMusicDataClient(QNetworkAccessManager& manager, async::ContinuousClock& clock,
                                       MusicTokens tokens, MusicAPIRoot root)
    : manager_(manager), clock_(clock), tokens_(std::move(tokens)), root_(std::move(root)) {}

async::Task<MusicDataResponse> WebMusicDataClient::response(MusicDataRequest request) {
    // A task already cancelled stops here, before there is a reply to give up.
    async::checkCancellation();
    const QNetworkRequest outgoing = networkRequest(request, tokens_, root_);
    QNetworkReply* reply = nullptr;
    if (request.method == "GET") {
        reply = manager_.get(outgoing);
    } else {
        // Reached by PUT and DELETE, the only other methods networkRequest lets through. An absent
        // body is sent as an empty one.
        reply = manager_.sendCustomRequest(outgoing, bytes(request.method), bytes(request.body.value_or("")));
    }
    // The exchange takes over the reply and deletes it later, so reply must not be used after
    // this. Nothing is awaited between sending and this line, so its signals are connected before
    // the event loop can deliver any.
    auto exchange = std::make_shared<ReplyExchange>(reply, request.maximumBytes, clock_, request.timeout);
    co_return co_await ReplyExchange::result(std::move(exchange));
}

}  // namespace lorvane::platform
