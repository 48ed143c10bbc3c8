// Setting the cancelled flag and running the handlers registered for it.
#include "LorvaneAsync/detail/CancellationState.h"

namespace lorvane::async::detail {

void CancellationState::cancel() noexcept {
    if (cancelled_) {
        return;
    }
    cancelled_ = true;
    // A handler may register or remove other nodes; each node leaves the list before it runs.
    while (CancellationNode* node = nodes_.popFront()) {
        node->onCancel();
    }
}

void CancellationState::add(CancellationNode& node) noexcept {
    if (cancelled_) {
        node.onCancel();
        return;
    }
    nodes_.pushBack(node);
}

}  // namespace lorvane::async::detail
