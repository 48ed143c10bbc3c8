// Settling a save's result and waiting for it.
#include "Lorvane/storage/SaveResult.h"

namespace lorvane {

SaveResult::SaveResult() : state_(std::make_shared<State>()) {}

SaveResult SaveResult::settled(bool durable) {
    SaveResult result;
    result.state_->value = durable;
    return result;
}

async::Task<bool> SaveResult::durable() const {
    if (state_->value) co_return *state_->value;
    // Each built in its own statement: GCC 12 destroys a temporary that owns a shared pointer twice
    // when it is written inside the co_await expression.
    auto setup = [state = state_](async::Continuation<bool> continuation) {
        state->waiting.push_back(std::move(continuation));
    };
    async::Task<bool> waiting = async::withContinuation<bool>(std::move(setup));
    co_return co_await std::move(waiting);
}

void SaveResult::settle(bool durable) const {
    if (state_->value) return;
    state_->value = durable;
    std::vector<async::Continuation<bool>> waiting = std::move(state_->waiting);
    for (const async::Continuation<bool>& continuation : waiting) continuation.resume(durable);
}

}  // namespace lorvane
