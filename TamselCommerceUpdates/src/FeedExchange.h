// FeedExchange: one reply of the versions feed followed to its end: status checked first, body
// bounded while it streams, silence and total time measured on the injected clock.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QNetworkReply>
#include <QObject>
#include <QPointer>

#include "LorvaneAsync/Continuation.h"
#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/TaskHandle.h"
#include "TamselCommerceUpdates/UpdateFailure.h"

namespace tamsel {

class FeedExchange {
public:
    // Takes over reply (deleted later once the exchange ends). The clock outlives the exchange.
    FeedExchange(QNetworkReply* reply, lorvane::async::ContinuousClock& clock);
    FeedExchange(const FeedExchange&) = delete;
    FeedExchange& operator=(const FeedExchange&) = delete;
    ~FeedExchange();

    // The body of a 200 answer, or the UpdateFailure that ended the exchange.
    static lorvane::async::Task<std::string> result(std::shared_ptr<FeedExchange> self);

private:
    static lorvane::async::Task<void> watchTime(std::weak_ptr<FeedExchange> weak,
                                                lorvane::async::ContinuousClock* clock);

    void onMetaData();
    void onFinished();
    // Takes the bytes that have arrived; false when the exchange has ended or they passed the bound.
    bool takeAvailable();
    bool isPlainSuccess() const;

    void end(std::optional<UpdateFailure::Case> failure);
    void releaseReply();
    void waitWith(lorvane::async::Continuation<void> continuation);

    QPointer<QNetworkReply> reply_;
    // The context of this exchange's connections, so they can be cut without touching others'.
    QObject receiver_;
    lorvane::async::ContinuousClock& clock_;
    lorvane::async::Instant started_;
    lorvane::async::Instant lastProgress_;
    lorvane::async::TaskHandle<void> watcher_;

    std::string body_;
    bool ended_ = false;
    std::optional<UpdateFailure::Case> failure_;
    std::optional<lorvane::async::Continuation<void>> waiter_;
};

}  // namespace tamsel
