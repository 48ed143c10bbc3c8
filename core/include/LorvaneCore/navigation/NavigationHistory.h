// The back and forward history of opened pages: two stacks of page snapshots and a size limit.
// The current page is held by the owner and handed in when it goes back or forward.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace lorvane {

template <class Page>
class NavigationHistory {
public:
    static constexpr std::int64_t defaultLimit = 50;

    // A negative limit is stored as 0.
    explicit NavigationHistory(std::int64_t limit = defaultLimit) : limit_(std::max<std::int64_t>(limit, 0)) {}

    const std::vector<Page>& backStack() const { return backStack_; }
    const std::vector<Page>& forwardStack() const { return forwardStack_; }
    std::int64_t limit() const { return limit_; }

    bool canGoBack() const { return !backStack_.empty(); }
    bool canGoForward() const { return !forwardStack_.empty(); }

    // Records the page being left. The oldest pages fall off so at most `limit` remain.
    void visit(Page page) {
        backStack_.push_back(std::move(page));
        const auto limit = static_cast<std::uint64_t>(limit_);
        if (backStack_.size() > limit) {
            backStack_.erase(backStack_.begin(), backStack_.end() - static_cast<std::ptrdiff_t>(limit));
        }
        forwardStack_.clear();
    }

    // The page to show instead of `current`; none (and no change) when there is nowhere to go.
    std::optional<Page> back(Page current) { return step(backStack_, forwardStack_, std::move(current)); }
    std::optional<Page> forward(Page current) { return step(forwardStack_, backStack_, std::move(current)); }

    template <class Predicate>
    void removeAll(Predicate shouldRemove) {
        std::erase_if(backStack_, shouldRemove);
        std::erase_if(forwardStack_, shouldRemove);
    }

    template <class Transform>
    void rewrite(Transform transform) {
        for (auto& page : backStack_) page = transform(page);
        for (auto& page : forwardStack_) page = transform(page);
    }

    bool operator==(const NavigationHistory&) const = default;

private:
    static std::optional<Page> step(std::vector<Page>& from, std::vector<Page>& to, Page current) {
        if (from.empty()) return std::nullopt;
        Page next = std::move(from.back());
        from.pop_back();
        to.push_back(std::move(current));
        return next;
    }

    std::vector<Page> backStack_;
    std::vector<Page> forwardStack_;
    std::int64_t limit_;
};

}  // namespace lorvane
