// ReplyExchange: one network reply awaited to its end: the body read as it arrives up to a bound,
// status and header fields, silence timed on the injected clock, the reply given up on cancellation.
#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include <QNetworkReply>
#include <QObject>
#include <QPointer>

#include "LorvaneAsync/Continuation.h"
#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/TaskHandle.h"
#include "Platform/music/MusicDataResponse.h"

namespace lorvane::platform {

class ReplyExchange {
public:
    // A refused answer's body is read only for its error code and title; a few kilobytes hold them.
    static constexpr std::size_t maximumRefusalBytes = 64 * 1024;

    // Takes over reply (it is deleted later once the exchange ends). The clock outlives it.
    ReplyExchange(QNetworkReply* reply, std::size_t maximumBytes, async::ContinuousClock& clock,
                  async::Duration timeout);
    ReplyExchange(const ReplyExchange&) = delete;
    ReplyExchange& operator=(const ReplyExchange&) = delete;
    ~ReplyExchange();

    // The answer of a status in 200-299, or the error that ended the exchange.
    static async::Task<MusicDataResponse> result(std::shared_ptr<ReplyExchange> self);

private:
    static async::Task<void> watchSilence(std::weak_ptr<ReplyExchange> weak, async::ContinuousClock* clock,
                                          async::Duration timeout);

    void onMetaData();
    void onFinished();
    void noteProgress();
    // Takes the bytes that have arrived; false when they passed the bound and ended the exchange.
    bool readAvailable();
    std::size_t bodyLimit() const;
    void overflow();
    // The body ended before the length its header announced.
    bool isShortOfAnnouncedLength() const;
    HTTPHeaders headerFields() const;

    void succeed(MusicDataResponse response);
    void fail(std::exception_ptr error);
    void releaseReply();
    void waitWith(async::Continuation<void> continuation);

    QPointer<QNetworkReply> reply_;
    // The context of this exchange's connections, so they can be cut without touching others'.
    QObject receiver_;
    std::size_t maximumBytes_;
    async::ContinuousClock& clock_;
    async::Duration timeout_;
    async::Instant lastProgress_;
    async::TaskHandle<void> watcher_;

    std::optional<int> status_;
    std::string body_;
    bool ended_ = false;
    std::optional<MusicDataResponse> response_;
    std::exception_ptr error_;
    std::optional<async::Continuation<void>> waiter_;
};

}  // namespace lorvane::platform
