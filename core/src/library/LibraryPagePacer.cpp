// Background pacing and the retry of refused library pages.
#include "LorvaneCore/library/LibraryPagePacer.h"

#include <chrono>
#include <exception>

#include "LorvaneCore/access/LibraryGatewayHTTPError.h"

namespace lorvane {

namespace {

// Reads one library page in step with other traffic. A background read waits for its turn, and a
// refusal holds everything back before the next attempt; success resets the throttle. The gate is
// held by reference and must outlive the task.
async::Task<std::string> pacedRead(AppleTraffic& gate, LibraryPagePacer::PageRead read) {
    // A read in an interactive scope runs at once, without waiting or retry, and its error goes
    // straight to the caller.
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
        // The loop has no limit of its own: without a page, it ends only through an exception from
        // this or another gate call.
        const LibraryGatewayHTTPError refusal = gate.repeatableRefusal(error, attempt);
        const auto wait = gate.holdAfterRefusal(refusal, attempt);
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait).count();
        gate.log().notice(
            "Request refused, everything waits: status=%{public}ld unreadable=%{bool,public}d attempt=%{public}ld "
            "wait=%{public}llds",
            refusal.status(), refusal.isUnreadable(), attempt, seconds);
    }
}

}  // namespace

async::Task<std::string> LibraryPagePacer::pace(PageRead read) const {
    return pacedRead(*gate, std::move(read));
}

}  // namespace lorvane
