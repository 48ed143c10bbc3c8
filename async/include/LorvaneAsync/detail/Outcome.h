// The end of a task: its value or its error, kept until someone takes or reads it.
#pragma once

#include <exception>
#include <optional>
#include <utility>

namespace lorvane::async::detail {

template <class T>
class Outcome {
public:
    bool isReady() const noexcept { return value_.has_value() || error_ != nullptr; }
    std::exception_ptr error() const noexcept { return error_; }

    template <class U>
    void setValue(U&& value) {
        value_.emplace(std::forward<U>(value));
    }
    void setError(std::exception_ptr error) noexcept { error_ = std::move(error); }

    // Moves the value out, or rethrows the error.
    T take() {
        if (error_ != nullptr) {
            std::rethrow_exception(error_);
        }
        return std::move(*value_);
    }

    // Copies the value (an unstructured task's result may be awaited more than once).
    T get() const {
        if (error_ != nullptr) {
            std::rethrow_exception(error_);
        }
        return *value_;
    }

private:
    std::optional<T> value_;
    std::exception_ptr error_;
};

template <>
class Outcome<void> {
public:
    bool isReady() const noexcept { return done_ || error_ != nullptr; }
    std::exception_ptr error() const noexcept { return error_; }

    void setValue() noexcept { done_ = true; }
    void setError(std::exception_ptr error) noexcept { error_ = std::move(error); }

    void take() const { get(); }
    void get() const {
        if (error_ != nullptr) {
            std::rethrow_exception(error_);
        }
    }

private:
    bool done_ = false;
    std::exception_ptr error_;
};

}  // namespace lorvane::async::detail
