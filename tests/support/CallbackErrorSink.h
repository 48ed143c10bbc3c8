// An error sink that hands each reported failure to the test's own handler (none: dropped).
#pragma once

#include <exception>
#include <functional>
#include <utility>

#include "Lorvane/storage/ErrorSink.h"

namespace lorvane::test {

struct CallbackErrorSink final : ErrorSink {
    std::function<void(std::exception_ptr)> handler = [](std::exception_ptr) {};
    void presentError(std::exception_ptr error) override { handler(std::move(error)); }
};

}  // namespace lorvane::test
