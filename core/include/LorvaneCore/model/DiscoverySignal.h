// One piece of evidence about the user's taste for an artist (a like, a listen, or an explicit
// "more" or "less"), as the discovery engine weighs it.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/RawValue.h"

namespace lorvane {

struct DiscoverySignal {
    enum class Kind { liked, listened, more, less };

    // The engine counts each id once ("like:...", "listen:...", "direction:<artist id>").
    std::string id;
    std::string artistID;
    Kind kind = Kind::liked;
    Date date;
    // Seconds listened for listened signals; 0 for the other kinds.
    double seconds = 0;
    // The song's length in seconds, for listened signals when known.
    std::optional<double> duration;

    bool operator==(const DiscoverySignal&) const = default;
};

template <>
struct RawValues<DiscoverySignal::Kind> {
    static constexpr std::string_view typeName = "Kind";
    static constexpr std::array cases{
        std::pair{DiscoverySignal::Kind::liked, std::string_view("liked")},
        std::pair{DiscoverySignal::Kind::listened, std::string_view("listened")},
        std::pair{DiscoverySignal::Kind::more, std::string_view("more")},
        std::pair{DiscoverySignal::Kind::less, std::string_view("less")},
    };
};

template <>
struct json::Coding<DiscoverySignal> {
    static DiscoverySignal decode(const json::Json& value);
    static void encode(json::Json& out, const DiscoverySignal& value);
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::DiscoverySignal> {
    std::size_t operator()(const lorvane::DiscoverySignal& signal) const noexcept;
};
