// Background pacing and the retry of refused library pages.
#include "LorvaneCore/library/LibraryPagePacer.h"

#include <chrono>
#include <exception>

#include "LorvaneCore/access/ImportPacing.h"
#include "LorvaneCore/access/LibraryGatewayHTTPError.h"

namespace lorvane {

namespace {

// Holds the traffic as the refusal calls for; gives the wait.
AppleTraffic::Duration holdAfter(AppleTraffic& gate, const LibraryGatewayHTTPError& refusal,
                                                int attempt) {
    if (refusal.isUnreadable() || refusal.status() == 429) {
        const auto wait = gate.throttle().delay(refusal.retryAfterSeconds());
        gate.hold(wait, false);
        return wait;
    }
    const auto wait = ImportPacing::delay(refusal.status(), refusal.retryAfterSeconds(), attempt)
                          .value_or(ImportPacing::baseDelay);
    gate.hold(wait, true);
    return wait;
}

async::Task<std::string> pacedRead(AppleTraffic& gate, LibraryPagePacer::PageRead read) {
    if (AppleTraffic::currentInteractiveScope.get()) {
        co_return co_await read();
    }
    int attempt = 0;
    for (;;) {
        co_await gate.waitForTurn();
        std::exception_ptr error;
        try {
            std::string page = co_await read();
            gate.throttle().reset();
            co_return page;
        } catch (...) {
            error = std::current_exception();
        }
        ++attempt;
        const auto refusal = LibraryGatewayHTTPError::from(error);
        if (!refusal || (!refusal->isUnreadable() && !ImportPacing::isRetryableStatus(refusal->status()))) {
            std::rethrow_exception(error);
        }
        if (attempt > ImportPacing::maximumRetries) {
            gate.throttle().recordExhausted();
            std::rethrow_exception(error);
        }
        const auto wait = holdAfter(gate, *refusal, attempt);
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait).count();
        gate.log().notice(
            "Request refused, everything waits: status=%{public}ld unreadable=%{bool,public}d attempt=%{public}ld "
            "wait=%{public}llds",
            refusal->status(), refusal->isUnreadable(), attempt, seconds);
    }
}

}  // namespace

async::Task<std::string> LibraryPagePacer::pace(PageRead read) const {
    return pacedRead(*gate, std::move(read));
}

}  // namespace lorvane
