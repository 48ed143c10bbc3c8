// AsyncStream<T>: values a producer yields, kept without bound until one consuming task reads them
// with co_await stream.next(). The producer learns through onTermination when the stream ends,
// so a task feeding it can be cancelled once nobody reads any more.
#pragma once

#include <cassert>
#include <concepts>
#include <coroutine>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "LorvaneAsync/CancellationError.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsync/detail/CancellationState.h"

namespace lorvane::async {

// Why a stream ended: the producer finished it, or the consumer was cancelled or dropped it.
enum class AsyncStreamTermination { finished, cancelled };

namespace detail {

template <class T>
class AsyncStreamNextAwaiter;

template <class T>
class AsyncStreamState {
public:
    using TerminationHandler = std::function<void(AsyncStreamTermination)>;

    bool isTerminated() const noexcept { return termination_.has_value(); }

    bool yield(T value) {
        if (termination_) {
            return false;
        }
        buffer_.push_back(std::move(value));
        wakeWaiter();
        return true;
    }

    // Values already yielded stay readable; the error, if any, comes after them.
    void finish(std::exception_ptr error) {
        if (termination_) {
            return;
        }
        error_ = std::move(error);
        terminate(AsyncStreamTermination::finished);
        wakeWaiter();
    }

    // The consumer is gone or cancelled: nothing more is delivered. A read still waiting (the
    // stream object died under it) ends as if the stream had finished.
    void cancel() {
        buffer_.clear();
        error_ = nullptr;
        if (!termination_) {
            terminate(AsyncStreamTermination::cancelled);
        }
        wakeWaiter();
    }

    // Runs at once when the stream has already ended, so a late producer is still told.
    void setOnTermination(TerminationHandler handler) {
        if (termination_) {
            if (handler) {
                handler(*termination_);
            }
            return;
        }
        onTermination_ = std::move(handler);
    }

    bool hasValueOrEnd() const noexcept { return !buffer_.empty() || termination_.has_value(); }

    std::optional<T> take() {
        if (!buffer_.empty()) {
            std::optional<T> value(std::move(buffer_.front()));
            buffer_.pop_front();
            return value;
        }
        if (error_ != nullptr) {
            // Thrown once; afterwards the stream simply reads as ended.
            std::rethrow_exception(std::exchange(error_, nullptr));
        }
        return std::nullopt;
    }

private:
    friend class AsyncStreamNextAwaiter<T>;

    void terminate(AsyncStreamTermination reason) {
        termination_ = reason;
        // Moved out first: the handler may drop the last reference to whatever owns this state.
        TerminationHandler handler = std::exchange(onTermination_, nullptr);
        if (handler) {
            handler(reason);
        }
    }

    inline void wakeWaiter();

    std::deque<T> buffer_;
    std::exception_ptr error_;
    std::optional<AsyncStreamTermination> termination_;
    TerminationHandler onTermination_;
    AsyncStreamNextAwaiter<T>* waiter_ = nullptr;
};

// The consumer suspended in next(). It is resumed once, by a value, by the end of the stream or
// by its task's cancellation, always through its executor.
template <class T>
class AsyncStreamNextAwaiter final : public CancellationNode {
public:
    AsyncStreamNextAwaiter(std::shared_ptr<AsyncStreamState<T>> state, TaskContext& context)
        : state_(std::move(state)), context_(context) {}
    AsyncStreamNextAwaiter(const AsyncStreamNextAwaiter&) = delete;
    AsyncStreamNextAwaiter& operator=(const AsyncStreamNextAwaiter&) = delete;
    ~AsyncStreamNextAwaiter() override { leaveStream(); }

    bool await_ready() const noexcept {
        return context_.cancellation->isCancelled() || state_->hasValueOrEnd();
    }
    void await_suspend(std::coroutine_handle<> handle) {
        assert(state_->waiter_ == nullptr && "an AsyncStream has one consumer at a time");
        handle_ = handle;
        state_->waiter_ = this;
        context_.cancellation->add(*this);
    }
    std::optional<T> await_resume() {
        unlink();
        leaveStream();
        if (context_.cancellation->isCancelled()) {
            state_->cancel();
            throw CancellationError();
        }
        return state_->take();
    }

    void wake() {
        leaveStream();
        unlink();
        resumeLater(*context_.executor, handle_);
    }

    void onCancel() noexcept override {
        leaveStream();
        // The consumer is leaving: the producer hears of it now, not when the task next runs.
        try {
            state_->cancel();
        } catch (...) {
            context_.executor->reportUnhandled(std::current_exception());
        }
        resumeLater(*context_.executor, handle_);
    }

private:
    void leaveStream() noexcept {
        if (state_->waiter_ == this) {
            state_->waiter_ = nullptr;
        }
    }

    std::shared_ptr<AsyncStreamState<T>> state_;
    TaskContext& context_;
    std::coroutine_handle<> handle_;
};

template <class T>
void AsyncStreamState<T>::wakeWaiter() {
    if (waiter_ != nullptr) {
        waiter_->wake();
    }
}

template <class T>
struct AsyncStreamNext {
    std::shared_ptr<AsyncStreamState<T>> state;
    AsyncStreamNextAwaiter<T> makeAwaiter(TaskContext& context) && {
        return AsyncStreamNextAwaiter<T>(std::move(state), context);
    }
};

}  // namespace detail

template <class T>
class AsyncStream {
public:
    // The producer's side; copies refer to the same stream. Dropping every copy does not end the
    // stream: the producer ends it with finish().
    class Producer {
    public:
        // Buffers value for the consumer; false (and the value dropped) once the stream has ended.
        bool yield(T value) const { return state_->yield(std::move(value)); }

        // Ends the stream after the values already yielded; a second finish does nothing.
        void finish() const { state_->finish(nullptr); }
        // Ends the stream; the consumer reads the values already yielded, then gets error.
        void finish(std::exception_ptr error) const { state_->finish(std::move(error)); }

        // Called once when the stream ends, inside the call that ends it: finish(), the
        // consumer's cancellation or the destruction of the stream. Set on a stream that has
        // already ended, it runs at once. It must not resume anything inline.
        void setOnTermination(std::function<void(AsyncStreamTermination)> handler) const {
            state_->setOnTermination(std::move(handler));
        }

        bool isTerminated() const noexcept { return state_->isTerminated(); }

    private:
        friend class AsyncStream;
        explicit Producer(std::shared_ptr<detail::AsyncStreamState<T>> state) : state_(std::move(state)) {}

        std::shared_ptr<detail::AsyncStreamState<T>> state_;
    };

    // A stream and the producer that feeds it.
    static std::pair<AsyncStream, Producer> makeStream() {
        auto state = std::make_shared<detail::AsyncStreamState<T>>();
        return {AsyncStream(state), Producer(state)};
    }

    // Calls build with the producer at once, before the stream is returned.
    template <class Build>
        requires std::invocable<Build&, Producer>
    explicit AsyncStream(Build build) : state_(std::make_shared<detail::AsyncStreamState<T>>()) {
        build(Producer(state_));
    }

    AsyncStream(AsyncStream&& other) noexcept = default;
    AsyncStream& operator=(AsyncStream&& other) noexcept {
        if (this != &other) {
            drop();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    AsyncStream(const AsyncStream&) = delete;
    AsyncStream& operator=(const AsyncStream&) = delete;
    // Dropping the stream is the consumer's way of leaving: the producer's onTermination runs.
    ~AsyncStream() { drop(); }

    // co_await stream.next(): the next value, or nothing once the stream has finished and every
    // value was read (a finish with an error throws it once, after the values). A consumer whose
    // task is cancelled gets CancellationError and the stream ends as cancelled. One consumer.
    auto next() { return detail::AsyncStreamNext<T>{state_}; }

private:
    explicit AsyncStream(std::shared_ptr<detail::AsyncStreamState<T>> state) : state_(std::move(state)) {}

    void drop() noexcept {
        if (state_) {
            try {
                std::exchange(state_, nullptr)->cancel();
            } catch (...) {
                // A throwing termination handler has nobody to tell; it breaks its contract.
                assert(false && "an AsyncStream termination handler threw");
            }
        }
    }

    std::shared_ptr<detail::AsyncStreamState<T>> state_;
};

}  // namespace lorvane::async
