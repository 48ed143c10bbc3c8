// A doubly linked list whose nodes live inside their owners: linking never allocates, and a node
// leaves its list when it is destroyed, so an owner that dies early cannot leave a dangling entry.
#pragma once

namespace lorvane::async::detail {

class ListBase;

class ListNode {
public:
    ListNode() = default;
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;
    ~ListNode() { unlink(); }

    bool isLinked() const noexcept { return list_ != nullptr; }
    inline void unlink() noexcept;

private:
    friend class ListBase;
    ListBase* list_ = nullptr;
    ListNode* prev_ = nullptr;
    ListNode* next_ = nullptr;
};

class ListBase {
public:
    ListBase() = default;
    ListBase(const ListBase&) = delete;
    ListBase& operator=(const ListBase&) = delete;
    ~ListBase() { clear(); }

    bool empty() const noexcept { return head_ == nullptr; }

    void pushBack(ListNode& node) noexcept {
        node.unlink();
        node.list_ = this;
        node.prev_ = tail_;
        node.next_ = nullptr;
        if (tail_ != nullptr) {
            tail_->next_ = &node;
        } else {
            head_ = &node;
        }
        tail_ = &node;
    }

    ListNode* popFront() noexcept {
        ListNode* node = head_;
        if (node != nullptr) {
            remove(*node);
        }
        return node;
    }

    void remove(ListNode& node) noexcept {
        if (node.list_ != this) {
            return;
        }
        (node.prev_ != nullptr ? node.prev_->next_ : head_) = node.next_;
        (node.next_ != nullptr ? node.next_->prev_ : tail_) = node.prev_;
        node.list_ = nullptr;
        node.prev_ = nullptr;
        node.next_ = nullptr;
    }

    // Detaches every node without telling its owner.
    void clear() noexcept {
        while (popFront() != nullptr) {
        }
    }

private:
    ListNode* head_ = nullptr;
    ListNode* tail_ = nullptr;
};

void ListNode::unlink() noexcept {
    if (list_ != nullptr) {
        list_->remove(*this);
    }
}

// The typed face of ListBase: T derives publicly from ListNode.
template <class T>
class IntrusiveList : private ListBase {
public:
    using ListBase::clear;
    using ListBase::empty;

    void pushBack(T& node) noexcept { ListBase::pushBack(node); }
    void remove(T& node) noexcept { ListBase::remove(node); }
    T* popFront() noexcept { return static_cast<T*>(ListBase::popFront()); }
};

}  // namespace lorvane::async::detail
