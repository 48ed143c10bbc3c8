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

// Spins the event loop until condition holds or limit passes; false when it never held. It waits
// for events rather than sleeping in steps, so a socket exchange takes what the loop needs.
inline bool spinUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(2000)) {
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
auto runOnEventLoop(async::Executor& executor, Body body,
                    std::chrono::milliseconds limit = std::chrono::milliseconds(2000)) {
    auto handle = async::spawn(executor, std::move(body));
    if (!spinUntil([&] { return handle.isFinished(); }, limit)) {
        handle.cancel();
        spinUntil([&] { return handle.isFinished(); });
        ADD_FAILURE() << "the task did not end on the event loop in time";
        throw std::runtime_error("task did not end");
    }
    return handle.get();
}

}  // namespace lorvane::testing
