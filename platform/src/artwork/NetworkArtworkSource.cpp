// Artwork downloads: one reply at a time followed to its end, redirects checked against the trust
// rule by hand, the answer's rules applied as soon as its header arrives and while it streams.
#include "Platform/artwork/NetworkArtworkSource.h"

#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/Continuation.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/artwork/ArtworkResponseRules.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane::platform {

namespace {

// What one reply ended with.
struct Hop {
    // In fetch(), refused becomes an empty result, failed rethrows its error, and redirect starts
    // another round if it has a location.
    enum class Kind { body, refused, redirect, failed } kind = Kind::failed;
    std::string body;
    std::optional<URL> location;
    std::exception_ptr error;
};

// One reply followed to its end. The clock's deadlines end it as a time-out; a cancelled task
// aborts it.
class HopReader : public std::enable_shared_from_this<HopReader> {
public:
    HopReader(QNetworkReply* reply, const URL& url, async::ContinuousClock& clock, async::Instant resourceDeadline)
        : reply_(reply), url_(url), clock_(clock), resourceDeadline_(resourceDeadline), lastProgress_(clock.now()) {
        // Qt stops taking bytes off the socket once this much waits unread, so an oversized
        // body is seen soon after the bound, never after the whole of it.
        reply_->setReadBufferSize(256 * 1024);
        QObject::connect(reply_, &QNetworkReply::metaDataChanged, &receiver_, [this] { onMetaData(); });
        QObject::connect(reply_, &QNetworkReply::readyRead, &receiver_, [this] {
            lastProgress_ = clock_.now();
            readAvailable();
        });
        QObject::connect(reply_, &QNetworkReply::finished, &receiver_, [this] { onFinished(); });
        // Covers a reply deleted from elsewhere, for instance along with its manager; without this
        // the waiting task would never resume.
        QObject::connect(reply_, &QObject::destroyed, &receiver_,
                         [this] { fail(std::make_exception_ptr(URLError(URLError::Case::cancelled))); });
    }
    HopReader(const HopReader&) = delete;
    HopReader& operator=(const HopReader&) = delete;
    ~HopReader() {
        watcher_.cancel();
        release();
    }

    static async::Task<Hop> run(std::shared_ptr<HopReader> self) {
        // The watcher gets a weak reference, so its sleep does not keep a finished reader alive,
        // whereas run() holds a strong one until the result is taken.
        self->watcher_ = async::spawn(watch(self, &self->clock_));
        auto onCancel = [self] { self->fail(std::make_exception_ptr(async::CancellationError())); };
        auto wait = [self](async::Continuation<void> continuation) {
            // The reply may have ended before the continuation arrives; storing it then would
            // leave it waiting for an end() that has already passed.
            if (self->ended_) {
                continuation.resume();
            } else {
                self->waiter_ = std::move(continuation);
            }
        };
        co_await async::withCancellationHandler(async::withContinuation(wait), onCancel);
        // Otherwise the watcher would sleep on until its deadline with nothing left to watch.
        self->watcher_.cancel();
        co_return std::move(self->hop_);
    }

private:
    static async::Task<void> watch(std::weak_ptr<HopReader> weak, async::ContinuousClock* clock) {
        for (;;) {
            async::Instant deadline;
            {
                auto self = weak.lock();
                if (!self || self->ended_) co_return;
                // The idle limit moves with each sign of progress, the resource deadline never. If
                // bytes came 5 seconds into the sleep, the watcher wakes at the old deadline,
                // finds the new one 5 seconds later and sleeps again.
                deadline = std::min(self->lastProgress_ + NetworkArtworkSource::requestTimeout, self->resourceDeadline_);
                if (clock->now() >= deadline) {
                    self->fail(std::make_exception_ptr(URLError(URLError::Case::timedOut)));
                    co_return;
                }
            }
            // The strong reference is gone by now, which is why the clock comes in as a separate
            // pointer.
            co_await clock->sleepUntil(deadline);
        }
    }

    std::optional<int> status() const {
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return status.isValid() ? std::optional<int>(status.toInt()) : std::nullopt;
    }

    void onMetaData() {
        lastProgress_ = clock_.now();
        const auto code = status();
        if (!code || (*code >= 300 && *code <= 399)) return;  // a redirect: judged when it ends
        if (!ArtworkResponseRules::acceptsStatus(*code)) return refuse();
        // A missing length is let through, because readAvailable() counts the bytes anyway; a
        // missing type below is refused.
        const QVariant declared = reply_->header(QNetworkRequest::ContentLengthHeader);
        if (declared.isValid() && !ArtworkResponseRules::acceptsDeclaredLength(declared.toLongLong())) return refuse();
        const QVariant type = reply_->header(QNetworkRequest::ContentTypeHeader);
        const std::string mime = type.isValid() ? type.toString().toStdString() : std::string();
        if (!type.isValid() || !ArtworkResponseRules::acceptsMimeType(mime)) return refuse();
    }

    void readAvailable() {
        if (ended_) return;
        const QByteArray bytes = reply_->readAll();
        // Checked before appending, so body_ never grows past what the rules accept, whatever
        // length was declared.
        if (!ArtworkResponseRules::acceptsBodySize(std::int64_t(body_.size()) + bytes.size())) return refuse();
        body_.append(bytes.constData(), std::size_t(bytes.size()));
    }

    void onFinished() {
        if (ended_) return;
        const auto code = status();
        // Taken before the error check and without reading the body, as only the target matters
        // here.
        if (code && *code >= 300 && *code <= 399) {
            const QVariant target = reply_->attribute(QNetworkRequest::RedirectionTargetAttribute);
            std::optional<URL> location;
            // A relative target is resolved against the address asked for, not the one address_
            // made of it: /b/2.jpg keeps the host of url_.
            if (target.isValid()) location = URL::resolve(target.toUrl().toString(QUrl::FullyEncoded).toStdString(), url_);
            return end(Hop{Hop::Kind::redirect, {}, location, nullptr});
        }
        // Picks up bytes that no readyRead announced; they may still break the size rule, hence
        // the check after it.
        readAvailable();
        if (ended_) return;
        if (reply_->error() != QNetworkReply::NoError) {
            return fail(std::make_exception_ptr(URLError(URLError::Case::networkConnectionLost)));
        }
        // Without an HTTP status the rules have nothing to judge, so the answer is not accepted.
        if (!code) return refuse();
        onMetaData();  // an answer read whole from the disk cache may carry its header only now
        if (ended_) return;
        end(Hop{Hop::Kind::body, std::move(body_), std::nullopt, nullptr});
    }

    void refuse() { end(Hop{Hop::Kind::refused, {}, std::nullopt, nullptr}); }
    void fail(std::exception_ptr error) { end(Hop{Hop::Kind::failed, {}, std::nullopt, std::move(error)}); }

    // Every outcome passes through here and the first one wins, so a time-out, a cancellation and
    // a finished signal may race freely within the reader's thread. The result is stored before
    // the waiter resumes, because run() reads hop_ right after. Resuming comes last, as it may let
    // go of the reader.
    void end(Hop hop) {
        if (ended_) return;
        ended_ = true;
        hop_ = std::move(hop);
        release();
        if (waiter_) std::exchange(waiter_, std::nullopt)->resume();
    }

    // abort() emits finished at once, so the reader lets go of the reply's signals first.
    void release() {
        // Emptied first, so a second call, such as the destructor's after end(), does nothing.
        QPointer<QNetworkReply> reply = std::exchange(reply_, nullptr);
        if (!reply) return;
        QObject::disconnect(reply, nullptr, &receiver_, nullptr);
        if (reply->isRunning()) reply->abort();
        // Deferred because this can run inside one of the reply's own signals, where deleting it
        // at once would pull it from under Qt.
        reply->deleteLater();
    }

    QPointer<QNetworkReply> reply_;
    // The connections' context: their lambdas hold a bare this, and Qt drops them when this member
    // is destroyed with the reader.
    QObject receiver_;
    URL url_;
    async::ContinuousClock& clock_;
    async::Instant resourceDeadline_;
    // Moved on by the header and by each arrival of bytes; watch() measures the idle limit from
    // it.
    async::Instant lastProgress_;
    async::TaskHandle<void> watcher_;
    std::string body_;
    bool ended_ = false;
    Hop hop_;
    std::optional<async::Continuation<void>> waiter_;
};

}  // namespace

NetworkArtworkSource::NetworkArtworkSource(QNetworkAccessManager& manager, const std::filesystem::path& cacheFolder,
                                           async::ContinuousClock& clock, ArtworkTrust trust, Address address)
    : manager_(manager), clock_(clock), trust_(std::move(trust)), address_(std::move(address)) {
    auto* cache = new QNetworkDiskCache(&manager_);
    cache->setCacheDirectory(QString::fromStdString(cacheFolder.string()));
    cache->setMaximumCacheSize(diskCacheBytes);
    manager_.setCache(cache);  // the manager owns it from here
    cache_ = cache;
    // If Qt followed redirects itself, the request would reach the new host before trust_ had
    // judged it.
    manager_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    if (!address_) {
        // Strict mode makes a malformed address an invalid QUrl instead of letting Qt repair it
        // into something the trust rule did not see.
        address_ = [](const URL& url) { return QUrl(QString::fromStdString(url.absoluteString()), QUrl::StrictMode); };
    }
}

async::Task<std::optional<std::string>> NetworkArtworkSource::fetch(URL url) {
    // Set once before the loop, so all hops share it and a chain of redirects cannot renew the
    // time.
    const async::Instant resourceDeadline = clock_.now() + resourceTimeout;
    // The first request is not a redirect, hence the <=: a limit of 3 would allow 4 requests, and
    // a redirect from the fourth gives an empty result.
    for (int hop = 0; hop <= maximumRedirects; ++hop) {
        async::checkCancellation();
        if (!trust_.isTrusted(url)) co_return std::nullopt;
        QNetworkRequest request(address_(url));
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
        // Cookies are neither sent nor stored, and credentials the manager remembers are not
        // reused, so a download carries nothing from its other requests.
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        auto reader = std::make_shared<HopReader>(manager_.get(request), url, clock_, resourceDeadline);
        Hop result = co_await HopReader::run(reader);
        switch (result.kind) {
        case Hop::Kind::body:
            co_return std::move(result.body);
        case Hop::Kind::refused:
            co_return std::nullopt;
        case Hop::Kind::failed:
            std::rethrow_exception(result.error);
        case Hop::Kind::redirect:
            // A redirect without a usable target counts as a refused answer, not as an error.
            if (!result.location) co_return std::nullopt;
            url = *result.location;  // judged by the trust rule at the top of the next hop
            break;
        }
    }
    co_return std::nullopt;
}

ArtworkCacheUsage NetworkArtworkSource::responseCacheUsage() const {
    // Only the disk cache is measured, so the remaining fields stay 0.
    return ArtworkCacheUsage{cache_ ? std::int64_t(cache_->cacheSize()) : 0, 0, 0};
}

void NetworkArtworkSource::clearResponses() {
    if (cache_) cache_->clear();
}

}  // namespace lorvane::platform
