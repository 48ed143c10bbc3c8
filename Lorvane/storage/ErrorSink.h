// ErrorSink: where a model hands a failure the user has to see; the application state shows it
// as its fixed text.
#pragma once

#include <exception>

namespace lorvane {

class ErrorSink {
public:
    virtual ~ErrorSink() = default;
    virtual void presentError(std::exception_ptr error) = 0;
};

}  // namespace lorvane
