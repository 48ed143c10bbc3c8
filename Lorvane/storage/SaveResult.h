// SaveResult: what a snapshot save promises its caller. The snapshot is published when the save
// is asked for; the result settles true once its commit is durable, false when the commit failed
// (or the save was refused before it was queued). Used on the main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "LorvaneAsync/Continuation.h"
#include "LorvaneAsync/Task.h"

namespace lorvane {

class SaveResult {
public:
    // A result still waiting for its commit.
    SaveResult();
    // A save refused before it was queued (no store): nothing was published, the error was reported.
    static SaveResult refused();
    // A result known at once with nothing to await, as a double of the store answers it.
    static SaveResult settled(bool durable);

    // Known at once: the save never reached the queue and its snapshot was not published. A save
    // that was queued answers false here even when its commit fails later; what depends on the
    // store keeping the change waits for `durable()` or `whenSettled`.
    bool wasRefused() const { return state_->refused; }
    bool isSettled() const { return state_->value.has_value(); }
    // True once settled true; false while waiting or after a failure.
    bool isDurable() const { return state_->value.value_or(false); }

    // Waits without blocking the main loop until the commit ended; true when it is durable.
    async::Task<bool> durable() const;
    // Calls `reaction` with the outcome once the commit ended, at once when it already has;
    // reactions run in the order they were given, before the tasks waiting in `durable()` resume.
    void whenSettled(std::function<void(bool durable)> reaction) const;

    // Settles every copy of this result and wakes what waits on it; only the first call counts.
    void settle(bool durable) const;

private:
    struct State {
        std::optional<bool> value;
        bool refused = false;
        std::vector<std::function<void(bool)>> reactions;
        std::vector<async::Continuation<bool>> waiting;
    };
    std::shared_ptr<State> state_;
};

}  // namespace lorvane
