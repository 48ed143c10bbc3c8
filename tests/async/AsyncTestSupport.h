// Shared by the runtime's tests: a manual executor with a manual clock that settles on it, and a
// way to run a task to its end from plain test code.
#pragma once

#include <chrono>
#include <exception>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LorvaneAsync/LorvaneAsync.h"

namespace lorvane::async::testing {

using namespace std::chrono_literals;

inline Instant at(std::chrono::milliseconds sinceStart) {
    return Instant(sinceStart);
}

class AsyncTest : public ::testing::Test {
protected:
    AsyncTest() {
        executor.setUnhandledExceptionHandler([this](std::exception_ptr error) { unhandled.push_back(error); });
    }

    // Spawns body, runs the executor until idle, and gives the result (or throws the error).
    template <class Body>
    auto run(Body body) {
        auto handle = spawn(executor, std::move(body));
        executor.runUntilIdle();
        EXPECT_TRUE(handle.isFinished());
        return handle.get();
    }

    ManualExecutor executor;
    ManualClock clock{executor};
    std::vector<std::exception_ptr> unhandled;
};

// An error with content, to see that the same object arrives where it is caught.
struct LoadError : std::exception {
    LoadError(int code, std::string detail) : code(code), detail(std::move(detail)) {}
    const char* what() const noexcept override { return detail.c_str(); }
    int code;
    std::string detail;
};

}  // namespace lorvane::async::testing
