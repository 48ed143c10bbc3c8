// nextEmission: a task that waits for one emission of a Qt signal and gives its arguments.
#pragma once

#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include <QMetaObject>
#include <QObject>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneAsync/Continuation.h"
#include "LorvaneAsync/Task.h"

namespace lorvane::async {

namespace detail {

// What one emission gives: nothing, the single argument, or a tuple of all of them.
template <class... Args>
struct EmissionValueOf {
    using Type = std::tuple<std::decay_t<Args>...>;
};
template <>
struct EmissionValueOf<> {
    using Type = void;
};
template <class Arg>
struct EmissionValueOf<Arg> {
    using Type = std::decay_t<Arg>;
};

// Shared by the slots and the cancellation handler; whichever comes first disconnects both
// connections and resumes the waiting task (through its executor), the others find it done.
template <class Value>
struct EmissionWait {
    std::optional<Continuation<Value>> continuation;
    QMetaObject::Connection emitted;
    QMetaObject::Connection destroyed;

    bool finish() {
        QObject::disconnect(emitted);
        QObject::disconnect(destroyed);
        return continuation && !continuation->isResumed();
    }
    void fail() {
        if (finish()) {
            continuation->resumeThrowing(std::make_exception_ptr(CancellationError()));
        }
    }
};

}  // namespace detail

template <class... Args>
using EmissionValue = typename detail::EmissionValueOf<Args...>::Type;

// Waits for the next emission of signal by sender and gives its arguments (nothing for a signal
// without arguments, the value for one, a std::tuple for several). Later emissions do nothing.
// The wait ends with CancellationError when the task is cancelled and also when sender is
// destroyed before emitting: the object waited for is gone, so the wait is abandoned like a
// cancelled one (a caller that must tell the two apart keeps a QPointer to sender). The
// connections have a receiver owned by this task, so a task destroyed while waiting leaves none.
// sender must live on the main thread or emit through a queued connection.
template <class Sender, class Signal, class... Args>
Task<EmissionValue<Args...>> nextEmission(Sender* sender, void (Signal::*signal)(Args...)) {
    static_assert(std::is_base_of_v<Signal, Sender>, "the signal must belong to the sender");
    using Value = EmissionValue<Args...>;
    checkCancellation();
    auto wait = std::make_shared<detail::EmissionWait<Value>>();
    // Declared after wait, so it goes first and takes the connections with it.
    auto receiver = std::make_unique<QObject>();
    QObject* const context = receiver.get();

    auto setup = [wait, sender, signal, context](Continuation<Value> continuation) {
        wait->continuation = continuation;
        wait->emitted = QObject::connect(sender, signal, context, [wait](const std::decay_t<Args>&... args) {
            if (!wait->finish()) {
                return;
            }
            if constexpr (sizeof...(Args) == 0) {
                wait->continuation->resume();
            } else {
                wait->continuation->resume(Value(args...));
            }
        });
        wait->destroyed = QObject::connect(sender, &QObject::destroyed, context, [wait] { wait->fail(); });
    };
    auto onCancel = [wait] { wait->fail(); };
    // Each closure and the task are built in their own statements: GCC 12 frees owning temporaries
    // written inside a co_await expression twice.
    Task<Value> waiting = withContinuation<Value>(std::move(setup));
    Task<Value> cancellable = withCancellationHandler(std::move(waiting), std::move(onCancel));
    if constexpr (std::is_void_v<Value>) {
        co_await std::move(cancellable);
    } else {
        co_return co_await std::move(cancellable);
    }
}

}  // namespace lorvane::async
