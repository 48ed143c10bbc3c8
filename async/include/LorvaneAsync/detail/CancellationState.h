// The cancelled flag of one task (or task group) and the handlers that run when it is set.
#pragma once

#include "LorvaneAsync/detail/IntrusiveList.h"

namespace lorvane::async::detail {

// Something to do when a cancellation state is cancelled; owned by whoever registered it.
class CancellationNode : public ListNode {
public:
    virtual ~CancellationNode() = default;
    virtual void onCancel() noexcept = 0;
};

class CancellationState {
public:
    CancellationState() = default;
    CancellationState(const CancellationState&) = delete;
    CancellationState& operator=(const CancellationState&) = delete;

    bool isCancelled() const noexcept { return cancelled_; }

    // Sets the flag and runs every registered node at once, each leaving the list before it runs.
    void cancel() noexcept;

    // Registers node, or runs it at once when the state is already cancelled.
    void add(CancellationNode& node) noexcept;

private:
    bool cancelled_ = false;
    IntrusiveList<CancellationNode> nodes_;
};

// A state that is cancelled together with a parent state (a task group, a child of a group).
class LinkedCancellation : public CancellationState {
public:
    explicit LinkedCancellation(CancellationState* parent) : link_(*this) {
        if (parent != nullptr) {
            parent->add(link_);
        }
    }

private:
    class Link final : public CancellationNode {
    public:
        explicit Link(CancellationState& child) : child_(child) {}
        void onCancel() noexcept override { child_.cancel(); }

    private:
        CancellationState& child_;
    };

    Link link_;
};

}  // namespace lorvane::async::detail
