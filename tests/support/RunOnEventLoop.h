// Runs a task to its end on the Qt event loop from test code: the loop is spun only here, in the
// test, while the code under test keeps to its own tasks (there a real socket is involved).
#pragma once

#include <chrono>
#include <functional>
#include <stdexcept>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include "LorvaneAsync/Spawn.h"

namespace lorvane::testing {

// How long a wait on real I/O (a loopback server, a child process, the session bus) may take
// before it counts as failed: long enough for a sanitizer build on a machine loaded many times
// over, and no cost otherwise, since every such wait ends as soon as its condition holds.
inline constexpr std::chrono::milliseconds realIOLimit = std::chrono::seconds(60);

// Thrown by require: the test framework reports it and ends the test there.
struct WaitFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A wait that what follows depends on, in a helper: an ASSERT there would end only the helper
// and let the test go on to use what never came, so a wait that failed ends the whole test.
inline void require(bool held, const char* what) {
    if (held) return;
    ADD_FAILURE() << what;
    throw WaitFailed(what);
}

// Spins the event loop until condition holds or limit passes; false when it never held. It waits
// for events rather than sleeping in steps, so a socket exchange takes what the loop needs.
inline bool spinUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = realIOLimit) {
    const QDeadlineTimer deadline(limit);
    QTimer heartbeat;  // wakes the wait now and then, so the deadline is seen
    heartbeat.start(std::chrono::milliseconds(5));
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // Outside any running loop, objects deleted later are deleted only when asked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Spawns body on executor (a QtExecutor), spins the loop until the task ends, and gives its value
// or throws its error. A task that does not end within limit is cancelled and fails the test.
template <class Body>
auto runOnEventLoop(async::Executor& executor, Body body, std::chrono::milliseconds limit = realIOLimit) {
    auto handle = async::spawn(executor, std::move(body));
    if (!spinUntil([&] { return handle.isFinished(); }, limit)) {
        handle.cancel();
        spinUntil([&] { return handle.isFinished(); });
        require(false, "the task did not end on the event loop in time");
    }
    return handle.get();
}

}  // namespace lorvane::testing
