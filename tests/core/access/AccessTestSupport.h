// Shared by the access tests: a manual executor and clock, a recorded "LibraryImport" log, the
// traffic over them, and builders of the errors the access rules classify.
#pragma once

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneCore/access/AccessFailureLog.h"
#include "LorvaneCore/access/AppleTraffic.h"
#include "LorvaneCore/access/MusicDataRequestError.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"

namespace lorvane::testing {

using namespace std::chrono_literals;
using async::Instant;
using async::Task;

// The instant a time after the clock's start (the traffic's construction).
inline Instant at(std::chrono::milliseconds sinceStart) {
    return Instant(sinceStart);
}

inline MusicDataRequestError refusal(std::int64_t status, std::optional<std::string> retryAfter = std::nullopt) {
    return MusicDataRequestError(status, status * 100, "Refused", std::move(retryAfter));
}

class AccessTest : public ::testing::Test {
protected:
    AccessTest() {
        executor.setUnhandledExceptionHandler([this](std::exception_ptr error) { unhandled.push_back(error); });
    }
    ~AccessTest() override { EXPECT_TRUE(unhandled.empty()); }

    async::ManualExecutor executor;
    async::ManualClock clock{executor};
    std::shared_ptr<RecordingLogSink> sink = std::make_shared<RecordingLogSink>();
    AppleTraffic traffic{clock, executor, importLogger(sink)};
    std::vector<std::exception_ptr> unhandled;
};

// Whether a finished task ended with the cancellation error.
template <class T>
bool endedCancelled(const async::TaskHandle<T>& handle) {
    if (!handle.isFinished()) {
        return false;
    }
    try {
        handle.get();
    } catch (const async::CancellationError&) {
        return true;
    } catch (...) {
    }
    return false;
}

}  // namespace lorvane::testing
