// The executor's shared part: posting, the registry of running unstructured tasks, the root
// handler of errors nobody awaited.
#include "LorvaneAsync/Executor.h"

#include <iostream>

#include "LorvaneAsync/detail/RootTask.h"

namespace lorvane::async {

namespace {

// Rethrowing is how the error's type and text are reached. The pointer must not be null, which
// reportUnhandled checks before an error gets this far.
void writeToStandardError(std::exception_ptr error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        std::cerr << "Unhandled error in a task: " << exception.what() << '\n';
    } catch (...) {
        std::cerr << "Unhandled error in a task (not a std::exception)\n";
    }
}

std::shared_ptr<const Executor::UnhandledExceptionHandler> standardErrorHandler() {
    return std::make_shared<const Executor::UnhandledExceptionHandler>(&writeToStandardError);
}

// An exception thrown by the handler itself ends here and is printed, since letting it out of a
// noexcept function would terminate the program.
void reportTo(const Executor::UnhandledExceptionHandler& handler, std::exception_ptr error) noexcept {
    try {
        handler(error);
    } catch (...) {
        writeToStandardError(std::current_exception());
    }
}

}  // namespace

Executor::Executor() : unhandled_(standardErrorHandler()) {}

Executor::~Executor() {
    shutdown();
}

void Executor::post(Job job) {
    // Once shutdown() has set the flag, a job is dropped without being run.
    if (stopping_.load(std::memory_order_acquire)) {
        return;
    }
    enqueue(std::move(job));
}

void Executor::setUnhandledExceptionHandler(UnhandledExceptionHandler handler) {
    // An empty handler brings back the standard error one, so unhandled_ always has something to
    // call.
    unhandled_ = handler ? std::make_shared<const UnhandledExceptionHandler>(std::move(handler))
                         : standardErrorHandler();
}

void Executor::reportUnhandled(std::exception_ptr error) noexcept {
    if (error != nullptr) {
        reportTo(*unhandled_, std::move(error));
    }
}

void Executor::shutdown() noexcept {
    // The flag is set before the first task is abandoned, so whatever the abandoning posts is
    // dropped rather than queued.
    stopping_.store(true, std::memory_order_release);
    // Taking the front anew each time, instead of iterating, lets the list change while abandon()
    // runs.
    while (detail::RootTask* root = roots_.popFront()) {
        root->abandon();
    }
}

}  // namespace lorvane::async
