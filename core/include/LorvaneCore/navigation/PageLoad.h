// The state of a page's read (loading, slow, refreshing, failed and why), its transitions, and
// the classification of a failure's cause into the reason a page's notice is written for.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_set>

#include "LorvaneCore/access/AccessFailureCause.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane {

class PageLoad {
public:
    // How long a read with nothing on screen runs before it counts as slow.
    static constexpr std::chrono::seconds slowDelay{4};

    struct Reason {
        enum Value { offline, appleMusic, noPermission, noSubscription, unavailable, unknown };

        // The cause of a failed read, as the access failures classify it.
        using Cause = AccessFailureCause;
        using TokenProblem = AccessFailureCause::TokenProblem;

        // The URL loading failures that mean the Mac is offline.
        static const std::unordered_set<URLError::Case>& offlineCodes();

        constexpr Reason(Value value) : value(value) {}  // NOLINT: a reason is its case
        // `accountCannotPlayCatalog` is set while the account cannot play catalog content.
        Reason(const Cause& cause, bool accountCannotPlayCatalog);

        Value value;
        constexpr bool operator==(const Reason&) const = default;
    };

    // What the page shows when a read starts.
    enum class Shown { nothing, fresh, stale, more };

    enum class Case { failed, keptSaved, moreFailed, ready, loading, slow, refreshing, loadingMore };

    static constexpr PageLoad ready() { return PageLoad(Case::ready); }
    static constexpr PageLoad loading() { return PageLoad(Case::loading); }
    static constexpr PageLoad slow() { return PageLoad(Case::slow); }
    static constexpr PageLoad refreshing() { return PageLoad(Case::refreshing); }
    static constexpr PageLoad loadingMore() { return PageLoad(Case::loadingMore); }
    static constexpr PageLoad failed(Reason reason) { return PageLoad(Case::failed, reason); }
    static constexpr PageLoad keptSaved(Reason reason) { return PageLoad(Case::keptSaved, reason); }
    static constexpr PageLoad moreFailed(Reason reason) { return PageLoad(Case::moreFailed, reason); }

    // An owner starts in `ready`.
    constexpr PageLoad() = default;

    constexpr Case kind() const { return case_; }

    // Transitions: each answers the next state and changes nothing else.
    PageLoad starting(Shown shown) const;
    PageLoad slowed() const;
    PageLoad showingSaved() const;
    PageLoad finished() const;
    PageLoad failing(Reason reason) const;

    // The reason of `failed`, `keptSaved` or `moreFailed`.
    constexpr std::optional<Reason> reason() const { return reason_; }
    bool needsAuthorization() const;
    bool isBusy() const;
    // True for the states about the page's main read.
    bool isPageLevel() const;
    // True while the page has nothing of its own on screen.
    bool hasNoContent() const;

    constexpr bool operator==(const PageLoad&) const = default;

private:
    constexpr explicit PageLoad(Case kind, std::optional<Reason> reason = std::nullopt)
        : case_(kind), reason_(reason) {}

    Case case_ = Case::ready;
    std::optional<Reason> reason_;
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::PageLoad::Reason> {
    std::size_t operator()(lorvane::PageLoad::Reason reason) const noexcept {
        return std::hash<int>{}(static_cast<int>(reason.value));
    }
};

template <>
struct std::hash<lorvane::PageLoad> {
    std::size_t operator()(const lorvane::PageLoad& state) const noexcept {
        const std::size_t kind = std::hash<int>{}(static_cast<int>(state.kind()));
        const auto reason = state.reason();
        return reason ? kind * 31 + std::hash<lorvane::PageLoad::Reason>{}(*reason) + 1 : kind * 31;
    }
};
