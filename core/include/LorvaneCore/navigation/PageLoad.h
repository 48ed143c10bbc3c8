// The state of a page's read (loading, slow, refreshing, failed and why), its transitions, and
// the classification of a failure's cause into the reason a page's notice is written for.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_set>
#include <variant>

#include "LorvaneCore/foundation/URLError.h"

namespace lorvane {

class PageLoad {
public:
    // How long a read with nothing on screen runs before it counts as slow.
    static constexpr std::chrono::seconds slowDelay{4};

    struct Reason {
        enum Value { offline, appleMusic, noPermission, noSubscription, unavailable, unknown };

        enum class TokenProblem { developerTokenFailed, userTokenFailed, permissionDenied, accountNotReady, unknown };

        // The cause of a failed read as the error classification sees it.
        class Cause {
        public:
            struct Connection {
                URLError::Case code;
                bool operator==(const Connection&) const = default;
            };
            struct Refused {
                std::int64_t status;
                bool operator==(const Refused&) const = default;
            };
            struct Token {
                TokenProblem problem;
                bool operator==(const Token&) const = default;
            };
            struct UnreadableRefusal {
                bool operator==(const UnreadableRefusal&) const = default;
            };
            struct NotAuthorized {
                bool operator==(const NotAuthorized&) const = default;
            };
            struct Other {
                bool operator==(const Other&) const = default;
            };
            using Payload = std::variant<Connection, Refused, Token, UnreadableRefusal, NotAuthorized, Other>;

            static Cause connection(URLError::Case code) { return Cause(Connection{code}); }
            static Cause refused(std::int64_t status) { return Cause(Refused{status}); }
            static Cause token(TokenProblem problem) { return Cause(Token{problem}); }
            static Cause unreadableRefusal() { return Cause(UnreadableRefusal{}); }
            static Cause notAuthorized() { return Cause(NotAuthorized{}); }
            static Cause other() { return Cause(Other{}); }

            const Payload& payload() const { return payload_; }
            bool operator==(const Cause&) const = default;

        private:
            explicit Cause(Payload payload) : payload_(payload) {}
            Payload payload_;
        };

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
