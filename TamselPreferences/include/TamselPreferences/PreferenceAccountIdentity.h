// The account the local preference records belong to: an opaque marker, no account, or a store
// that is bound to no account at all.
#pragma once

#include <string>
#include <variant>

namespace tamsel {

struct PreferenceAccountIdentity {
    struct Account {
        std::string marker;  // opaque bytes, compared byte for byte
        bool operator==(const Account&) const = default;
    };
    struct Unavailable {
        bool operator==(const Unavailable&) const = default;
    };
    struct Isolated {
        bool operator==(const Isolated&) const = default;
    };

    static PreferenceAccountIdentity account(std::string marker) { return {Account{std::move(marker)}}; }
    static PreferenceAccountIdentity unavailable() { return {Unavailable{}}; }
    static PreferenceAccountIdentity isolated() { return {Isolated{}}; }

    bool isUnavailable() const { return std::holds_alternative<Unavailable>(value); }
    bool isIsolated() const { return std::holds_alternative<Isolated>(value); }
    const Account* asAccount() const { return std::get_if<Account>(&value); }

    bool operator==(const PreferenceAccountIdentity&) const = default;

    std::variant<Account, Unavailable, Isolated> value;
};

}  // namespace tamsel
