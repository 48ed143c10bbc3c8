// The cause of a failed Apple Music read as the failure classification sees it: a connection
// error, a refusal, a token problem, an unreadable refusal, no authorization, or anything else.
#pragma once

#include <cstdint>
#include <variant>

#include "LorvaneCore/foundation/URLError.h"

namespace lorvane {

// Holds exactly one alternative of a variant, chosen by the static factory that builds it, with
// just the data that alternative carries. Readers branch on payload(), so a new kind of cause
// needs a struct, a place in Payload and a factory, and then handling wherever the variant is
// visited.
class AccessFailureCause {
public:
    enum class TokenProblem { developerTokenFailed, userTokenFailed, permissionDenied, accountNotReady, unknown };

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
    // Carries no data but still declares equality, because the variant can be compared only if
    // each alternative can.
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

    static AccessFailureCause connection(URLError::Case code) { return AccessFailureCause(Connection{code}); }
    static AccessFailureCause refused(std::int64_t status) { return AccessFailureCause(Refused{status}); }
    static AccessFailureCause token(TokenProblem problem) { return AccessFailureCause(Token{problem}); }
    static AccessFailureCause unreadableRefusal() { return AccessFailureCause(UnreadableRefusal{}); }
    static AccessFailureCause notAuthorized() { return AccessFailureCause(NotAuthorized{}); }
    static AccessFailureCause other() { return AccessFailureCause(Other{}); }

    // The reference lives only as long as this object; pageLoadCause returns by value, so store
    // its result before keeping the reference.
    const Payload& payload() const { return payload_; }
    // Compares the alternative first, then its fields: refused(429) equals refused(429), but
    // neither refused(503) nor other().
    bool operator==(const AccessFailureCause&) const = default;

private:
    explicit AccessFailureCause(Payload payload) : payload_(payload) {}
    Payload payload_;
};

}  // namespace lorvane
