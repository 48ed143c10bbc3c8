// SaveResult: what a snapshot save promises its caller. The snapshot is published when the save
// is asked for; the result settles true once its commit is durable, false when the commit failed
// (or there was no store to commit to). Used on the main thread only.
#pragma once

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
    // A result known at once: a save refused before it was queued, or one with nothing to await.
    static SaveResult settled(bool durable);

    bool isSettled() const { return state_->value.has_value(); }
    // True once settled true; false while waiting or after a failure.
    bool isDurable() const { return state_->value.value_or(false); }
    // Settled false: the save did not hold and its snapshot was taken back (or never published).
    bool hasFailed() const { return state_->value == false; }

    // Waits without blocking the main loop until the commit ended; true when it is durable.
    async::Task<bool> durable() const;

    // Settles every copy of this result and wakes their waiting tasks; only the first call counts.
    void settle(bool durable) const;

private:
    struct State {
        std::optional<bool> value;
        std::vector<async::Continuation<bool>> waiting;
    };
    std::shared_ptr<State> state_;
};

}  // namespace lorvane
