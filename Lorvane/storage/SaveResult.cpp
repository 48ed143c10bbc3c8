// Settling a save's result and waiting for it.
#include "Lorvane/storage/SaveResult.h"

namespace lorvane {

SaveResult::SaveResult() : state_(std::make_shared<State>()) {}

SaveResult SaveResult::refused() {
    SaveResult result = settled(false);
    result.state_->refused = true;
    return result;
}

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

void SaveResult::whenSettled(std::function<void(bool durable)> reaction) const {
    if (state_->value) {
        reaction(*state_->value);
        return;
    }
    state_->reactions.push_back(std::move(reaction));
}

void SaveResult::settle(bool durable) const {
    if (state_->value) return;
    state_->value = durable;
    std::vector<std::function<void(bool)>> reactions = std::move(state_->reactions);
    std::vector<async::Continuation<bool>> waiting = std::move(state_->waiting);
    for (const std::function<void(bool)>& reaction : reactions) reaction(durable);
    for (const async::Continuation<bool>& continuation : waiting) continuation.resume(durable);
}

}  // namespace lorvane
