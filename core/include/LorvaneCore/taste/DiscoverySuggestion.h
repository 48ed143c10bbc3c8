// One scored candidate chosen for the discovery screen, with the root it is shown under.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/RawValue.h"
#include "LorvaneCore/taste/DiscoveryCandidate.h"
#include "LorvaneCore/taste/DiscoveryRoot.h"

namespace lorvane {

struct DiscoverySuggestion {
    // What the candidate's content date means.
    enum class Freshness { release, modified, unknown };

    DiscoveryCandidate candidate;
    DiscoveryRoot root;
    double score = 0;
    Freshness freshness = Freshness::unknown;
    // The combined artist affinity that entered the score, within -8 and 8.
    double affinity = 0;

    bool operator==(const DiscoverySuggestion&) const = default;
};

template <>
struct RawValues<DiscoverySuggestion::Freshness> {
    static constexpr std::string_view typeName = "Freshness";
    static constexpr std::array cases{
        std::pair{DiscoverySuggestion::Freshness::release, std::string_view("release")},
        std::pair{DiscoverySuggestion::Freshness::modified, std::string_view("modified")},
        std::pair{DiscoverySuggestion::Freshness::unknown, std::string_view("unknown")},
    };
};

}  // namespace lorvane

template <>
struct lorvane::json::Coding<lorvane::DiscoverySuggestion> {
    static DiscoverySuggestion decode(const Json& value);
    static void encode(Json& out, const DiscoverySuggestion& value);
};
