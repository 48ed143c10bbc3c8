// The cancellation error's texts and its recognition inside an exception_ptr.
#include "LorvaneAsync/CancellationError.h"

namespace lorvane::async {

const char* CancellationError::what() const noexcept {
    return "The operation was cancelled.";
}

std::string CancellationError::description() const {
    return what();
}

bool isCancellationError(const std::exception_ptr& error) noexcept {
    if (error == nullptr) {
        return false;
    }
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace lorvane::async
