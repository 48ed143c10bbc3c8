// Following the feed's reply: anything but a plain 200 is unreachable, a body past the bound is
// unreadable at once, and the reply is given up whichever way the exchange ends.
#include "FeedExchange.h"

#include <algorithm>
#include <utility>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/Spawn.h"
#include "TamselCommerceUpdates/SiteUpdateFeed.h"
#include "TamselCommerceUpdates/UpdateManifest.h"

namespace tamsel {

namespace async = lorvane::async;

namespace {

constexpr int plainSuccess = 200;

}  // namespace

FeedExchange::FeedExchange(QNetworkReply* reply, async::ContinuousClock& clock)
    : reply_(reply), clock_(clock), started_(clock.now()), lastProgress_(started_) {
    // Qt stops taking bytes off the socket once this much waits unread, so an oversized body is
    // never buffered far past the bound.
    reply_->setReadBufferSize(qint64(UpdateManifest::largestFeed) + 1);
    QObject::connect(reply_, &QNetworkReply::metaDataChanged, &receiver_, [this] { onMetaData(); });
    QObject::connect(reply_, &QNetworkReply::readyRead, &receiver_, [this] {
        lastProgress_ = clock_.now();
        takeAvailable();
    });
    QObject::connect(reply_, &QNetworkReply::finished, &receiver_, [this] { onFinished(); });
    // A reply that dies with its manager ends the exchange instead of leaving it waiting.
    QObject::connect(reply_, &QObject::destroyed, &receiver_, [this] { end(UpdateFailure::Case::unreachable); });
}

FeedExchange::~FeedExchange() {
    watcher_.cancel();
    releaseReply();
}

async::Task<std::string> FeedExchange::result(std::shared_ptr<FeedExchange> self) {
    self->watcher_ = async::spawn(watchTime(self, &self->clock_));
    auto onCancel = [self] { self->end(UpdateFailure::Case::unreachable); };
    auto wait = [self](async::Continuation<void> continuation) { self->waitWith(std::move(continuation)); };
    co_await async::withCancellationHandler(async::withContinuation(wait), onCancel);
    self->watcher_.cancel();
    if (self->failure_) {
        throw UpdateFailure(*self->failure_);
    }
    co_return std::move(self->body_);
}

// Silence is counted from the last header or byte that arrived; the whole fetch from its start.
async::Task<void> FeedExchange::watchTime(std::weak_ptr<FeedExchange> weak, async::ContinuousClock* clock) {
    for (;;) {
        async::Instant deadline;
        {
            std::shared_ptr<FeedExchange> self = weak.lock();
            if (!self || self->ended_) {
                co_return;
            }
            deadline = std::min(self->lastProgress_ + SiteUpdateFeed::requestTimeout,
                                self->started_ + SiteUpdateFeed::resourceTimeout);
            if (clock->now() >= deadline) {
                self->end(UpdateFailure::Case::unreachable);
                co_return;
            }
        }
        co_await clock->sleepUntil(deadline);
    }
}

bool FeedExchange::isPlainSuccess() const {
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && status.toInt() == plainSuccess;
}

// Any status but 200 ends the exchange before its body is read: a refused redirect, 204 and 304
// included.
void FeedExchange::onMetaData() {
    lastProgress_ = clock_.now();
    if (reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() && !isPlainSuccess()) {
        end(UpdateFailure::Case::unreachable);
    }
}

bool FeedExchange::takeAvailable() {
    if (ended_) {
        return false;
    }
    const std::size_t available = std::size_t(std::max<qint64>(reply_->bytesAvailable(), 0));
    if (body_.size() + available > UpdateManifest::largestFeed) {
        end(UpdateFailure::Case::unreadable);
        return false;
    }
    const QByteArray bytes = reply_->readAll();
    body_.append(bytes.constData(), std::size_t(bytes.size()));
    return true;
}

void FeedExchange::onFinished() {
    if (!takeAvailable()) {
        return;
    }
    // An error here is a failed connection or a body cut short; a missing status is no HTTP answer.
    if (reply_->error() != QNetworkReply::NoError || !isPlainSuccess()) {
        end(UpdateFailure::Case::unreachable);
        return;
    }
    end(std::nullopt);
}

void FeedExchange::end(std::optional<UpdateFailure::Case> failure) {
    if (ended_) {
        return;
    }
    ended_ = true;
    failure_ = failure;
    releaseReply();
    if (waiter_) {
        std::exchange(waiter_, std::nullopt)->resume();
    }
}

// Deleting a running reply closes its connection. It is never aborted: abort() inside one of the
// reply's own signals clashes with the error Qt still records for an error status.
void FeedExchange::releaseReply() {
    QPointer<QNetworkReply> reply = std::exchange(reply_, nullptr);
    if (!reply) {
        return;
    }
    QObject::disconnect(reply, nullptr, &receiver_, nullptr);
    reply->deleteLater();
}

void FeedExchange::waitWith(async::Continuation<void> continuation) {
    if (ended_) {
        continuation.resume();
        return;
    }
    waiter_ = std::move(continuation);
}

}  // namespace tamsel
