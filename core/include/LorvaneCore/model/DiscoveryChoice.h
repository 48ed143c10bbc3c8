// One decision the user made on the discovery screens (learning on or off, a reset, an artist
// switched on or off, more or less of an artist), its identity, validity and stored JSON form.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/model/ResourceID.h"

namespace lorvane {

struct DiscoveryChoice {
    // The learning switch.
    struct Learning {
        bool enabled = true;
        bool operator==(const Learning&) const = default;
    };
    // What was learned is discarded as of `date`.
    struct Reset {
        Date date;
        bool operator==(const Reset&) const = default;
    };
    // A catalog artist switched on or off (pinning and unpinning record this too).
    struct Artist {
        ResourceID artistID;
        bool enabled = true;
        bool operator==(const Artist&) const = default;
    };
    // More (true) or less (false) of a catalog artist, asked for at `at`.
    struct Direction {
        ResourceID artistID;
        bool more = true;
        Date at;
        bool operator==(const Direction&) const = default;
    };

    struct Value {
        using Case = std::variant<Learning, Reset, Artist, Direction>;

        Value(Learning value) : content(value) {}
        Value(Reset value) : content(value) {}
        Value(Artist value) : content(std::move(value)) {}
        Value(Direction value) : content(std::move(value)) {}

        // "learning", "reset", "artist:<raw id>" or "direction:<raw id>"; a list holds one
        // choice per identity.
        std::string identity() const;
        // The order of the stored list: by identity string in plain text order (byte order for
        // the ASCII identities of valid choices).
        bool keyPrecedes(const Value& other) const;

        bool operator==(const Value&) const = default;

        Case content;
    };

    static DiscoveryChoice learning(bool enabled) { return {Learning{enabled}}; }
    static DiscoveryChoice reset(Date date) { return {Reset{date}}; }
    static DiscoveryChoice artist(ResourceID artistID, bool enabled) { return {Artist{std::move(artistID), enabled}}; }
    static DiscoveryChoice direction(ResourceID artistID, bool more, Date at) {
        return {Direction{std::move(artistID), more, at}};
    }

    // The identity string, which also names the choice's store row and cloud record.
    std::string id() const { return value.identity(); }
    std::string identity() const { return value.identity(); }

    // Dates must be finite and artists plain catalog artist identifiers.
    bool isValid() const;
    // A catalog artist whose raw value is 1 to 128 ASCII digits.
    static bool isValidArtistID(const ResourceID& id);
    // At most `maximumCount` choices, each valid, no two with one identity.
    static bool areValid(const std::vector<DiscoveryChoice>& choices);

    // The list with `choice` in place of any earlier choice of its identity, sorted by identity.
    // Does not check validity.
    static std::vector<DiscoveryChoice> appending(const DiscoveryChoice& choice,
                                                  const std::vector<DiscoveryChoice>& choices);

    static constexpr std::size_t maximumCount = 2004;
    static constexpr std::size_t maximumArtistIDLength = 128;

    bool operator==(const DiscoveryChoice&) const = default;

    Value value;
};

}  // namespace lorvane

// Neither type can be built empty, so they are decoded straight into a value.
template <>
struct lorvane::json::Coding<lorvane::DiscoveryChoice::Value> {
    static DiscoveryChoice::Value decode(const Json& value);
    static void encode(Writer& out, const DiscoveryChoice::Value& value);
};

template <>
struct lorvane::json::Coding<lorvane::DiscoveryChoice> {
    static DiscoveryChoice decode(const Json& value);
    static void encode(Writer& out, const DiscoveryChoice& value);
};

template <>
struct std::hash<lorvane::DiscoveryChoice::Value> {
    std::size_t operator()(const lorvane::DiscoveryChoice::Value& value) const noexcept;
};

template <>
struct std::hash<lorvane::DiscoveryChoice> {
    std::size_t operator()(const lorvane::DiscoveryChoice& choice) const noexcept {
        return std::hash<lorvane::DiscoveryChoice::Value>{}(choice.value);
    }
};
