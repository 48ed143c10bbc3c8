// Following one QNetworkReply to its end and turning what it gives into an answer or an error.
#include "ReplyExchange.h"

#include <algorithm>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/foundation/URLError.h"
#include "MusicRefusal.h"

namespace lorvane::platform {

namespace {

bool isSuccess(int status) {
    return status >= 200 && status <= 299;
}

std::optional<int> statusOf(const QNetworkReply& reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        return std::nullopt;
    }
    return status.toInt();
}

URLError::Case urlErrorCode(QNetworkReply::NetworkError error) {
    using E = QNetworkReply::NetworkError;
    using C = URLError::Case;
    switch (error) {
    case E::ConnectionRefusedError:
    case E::ProxyConnectionRefusedError:
        return C::cannotConnectToHost;
    case E::RemoteHostClosedError:
    case E::TemporaryNetworkFailureError:
    case E::ProxyConnectionClosedError:
        return C::networkConnectionLost;
    case E::HostNotFoundError:
    case E::ProxyNotFoundError:
        return C::cannotFindHost;
    case E::TimeoutError:
    case E::ProxyTimeoutError:
        return C::timedOut;
    case E::OperationCanceledError:
        return C::cancelled;
    case E::SslHandshakeFailedError:
        return C::secureConnectionFailed;
    case E::NetworkSessionFailedError:
    case E::UnknownNetworkError:
        return C::notConnectedToInternet;
    case E::TooManyRedirectsError:
        return C::httpTooManyRedirects;
    case E::ProtocolUnknownError:
        return C::unsupportedURL;
    case E::InsecureRedirectError:
    case E::ProtocolFailure:
        return C::badServerResponse;
    default:
        return C::unknown;
    }
}

}  // namespace

ReplyExchange::ReplyExchange(QNetworkReply* reply, std::size_t maximumBytes, async::ContinuousClock& clock,
                             async::Duration timeout)
    : reply_(reply), maximumBytes_(maximumBytes), clock_(clock), timeout_(timeout), lastProgress_(clock.now()) {
    // Qt stops taking bytes off the socket once this much waits unread, so an oversized answer
    // is refused after about this much, never after the whole of it.
    const std::size_t buffer = std::clamp<std::size_t>(maximumBytes_ + 1, 64 * 1024, 1024 * 1024);
    reply_->setReadBufferSize(qint64(buffer));
    QObject::connect(reply_, &QNetworkReply::metaDataChanged, &receiver_, [this] { onMetaData(); });
    QObject::connect(reply_, &QNetworkReply::readyRead, &receiver_, [this] {
        noteProgress();
        readAvailable();
    });
    QObject::connect(reply_, &QNetworkReply::uploadProgress, &receiver_, [this] { noteProgress(); });
    QObject::connect(reply_, &QNetworkReply::finished, &receiver_, [this] { onFinished(); });
    // A reply that dies with its manager ends the exchange instead of leaving it waiting.
    QObject::connect(reply_, &QObject::destroyed, &receiver_, [this] {
        fail(std::make_exception_ptr(URLError(URLError::Case::cancelled)));
    });
}

ReplyExchange::~ReplyExchange() {
    watcher_.cancel();
    // What the reply still says while it is given up (abort emits finished at once) is ignored.
    ended_ = true;
    releaseReply();
}

async::Task<MusicDataResponse> ReplyExchange::result(std::shared_ptr<ReplyExchange> self) {
    self->watcher_ = async::spawn(watchSilence(self, &self->clock_, self->timeout_));
    auto onCancel = [self] { self->fail(std::make_exception_ptr(async::CancellationError())); };
    auto wait = [self](async::Continuation<void> continuation) { self->waitWith(continuation); };
    co_await async::withCancellationHandler(async::withContinuation(wait), onCancel);
    self->watcher_.cancel();
    if (self->error_ != nullptr) {
        std::rethrow_exception(self->error_);
    }
    co_return std::move(*self->response_);
}

// The time-out counts silence: every header or byte that arrives starts it again.
async::Task<void> ReplyExchange::watchSilence(std::weak_ptr<ReplyExchange> weak, async::ContinuousClock* clock,
                                              async::Duration timeout) {
    for (;;) {
        async::Instant deadline;
        {
            std::shared_ptr<ReplyExchange> self = weak.lock();
            if (!self || self->ended_) {
                co_return;
            }
            deadline = self->lastProgress_ + timeout;
            if (clock->now() >= deadline) {
                self->fail(std::make_exception_ptr(URLError(URLError::Case::timedOut)));
                co_return;
            }
        }
        co_await clock->sleepUntil(deadline);
    }
}

void ReplyExchange::noteProgress() {
    lastProgress_ = clock_.now();
}

void ReplyExchange::onMetaData() {
    if (ended_) {
        return;
    }
    noteProgress();
    status_ = statusOf(*reply_);
    if (!status_ || (*status_ >= 300 && *status_ <= 399)) {
        return;  // a redirect on its way, whose body Qt drops
    }
    const QVariant declared = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (declared.isValid() && declared.toULongLong() > bodyLimit()) {
        overflow();
    }
}

std::size_t ReplyExchange::bodyLimit() const {
    if (status_ && isSuccess(*status_)) {
        return maximumBytes_;
    }
    return std::min(maximumBytes_, maximumRefusalBytes);
}

bool ReplyExchange::readAvailable() {
    if (ended_) {
        return false;
    }
    const qint64 available = reply_->bytesAvailable();
    if (body_.size() + std::size_t(std::max<qint64>(available, 0)) > bodyLimit()) {
        overflow();
        return false;
    }
    const QByteArray bytes = reply_->readAll();
    body_.append(bytes.constData(), std::size_t(bytes.size()));
    return true;
}

// Past the bound: an answer is refused as too long; a refusal is still a refusal, read from
// the part of its body that fits.
void ReplyExchange::overflow() {
    if (status_ && !isSuccess(*status_)) {
        fail(std::make_exception_ptr(musicRefusal(*status_, body_, headerFields())));
        return;
    }
    fail(std::make_exception_ptr(URLError(URLError::Case::dataLengthExceedsMaximum)));
}

void ReplyExchange::onFinished() {
    if (!readAvailable()) {
        return;
    }
    status_ = statusOf(*reply_);
    // A refusal whose connection broke after its header is still the service's refusal.
    if (status_ && !isSuccess(*status_)) {
        fail(std::make_exception_ptr(musicRefusal(*status_, body_, headerFields())));
        return;
    }
    // This includes an answer cut short of its announced length.
    if (reply_->error() != QNetworkReply::NoError) {
        fail(std::make_exception_ptr(URLError(urlErrorCode(reply_->error()))));
        return;
    }
    if (!status_) {
        fail(std::make_exception_ptr(URLError(URLError::Case::badServerResponse)));
        return;
    }
    // Qt can take a connection closed mid-body as the end of a body of no announced length and
    // finish without an error, so a half-read answer would pass for a whole one.
    if (isShortOfAnnouncedLength()) {
        fail(std::make_exception_ptr(URLError(URLError::Case::networkConnectionLost)));
        return;
    }
    succeed(MusicDataResponse{std::move(body_), *status_, headerFields()});
}

bool ReplyExchange::isShortOfAnnouncedLength() const {
    // A compressed body is announced by its compressed size, which Qt has already unpacked.
    const QByteArray encoding = reply_->rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity") {
        return false;
    }
    bool known = false;
    const qulonglong announced = reply_->rawHeader("Content-Length").trimmed().toULongLong(&known);
    return known && body_.size() < announced;
}

HTTPHeaders ReplyExchange::headerFields() const {
    HTTPHeaders headers;
    for (const auto& [name, value] : reply_->rawHeaderPairs()) {
        headers.add(name.toStdString(), value.toStdString());
    }
    return headers;
}

void ReplyExchange::succeed(MusicDataResponse response) {
    if (ended_) {
        return;
    }
    ended_ = true;
    response_ = std::move(response);
    releaseReply();
    if (waiter_) {
        std::exchange(waiter_, std::nullopt)->resume();
    }
}

void ReplyExchange::fail(std::exception_ptr error) {
    if (ended_) {
        return;
    }
    ended_ = true;
    error_ = std::move(error);
    releaseReply();
    if (waiter_) {
        std::exchange(waiter_, std::nullopt)->resume();
    }
}

// Called once the exchange has ended, so every handler ignores what the reply says from here on
// (abort() emits finished at once). The connections are cut only when this exchange goes: cut
// inside one of the reply's own signals, Qt would free them later on whichever thread next tidies
// the reply's connections, its network thread, in an order the thread sanitizer cannot follow.
void ReplyExchange::releaseReply() {
    QPointer<QNetworkReply> reply = std::exchange(reply_, nullptr);
    if (!reply) {
        return;
    }
    if (reply->isRunning()) {
        reply->abort();
    }
    reply->deleteLater();
}

void ReplyExchange::waitWith(async::Continuation<void> continuation) {
    if (ended_) {
        continuation.resume();
        return;
    }
    waiter_ = std::move(continuation);
}

}  // namespace lorvane::platform
