// When and by which device a cloud record was last written: a logical counter and the writer's
// device identifier, ordered counter first, then device identifier text.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/UUID.h"

namespace lorvane {

struct UserCloudRevision {
    std::uint64_t counter = 0;
    UUID deviceID;

    // Whether `a` is older than `b`. Comparing UUID bytes is comparing their upper-case texts.
    static bool precedes(const UserCloudRevision& a, const UserCloudRevision& b) { return a < b; }

    bool operator==(const UserCloudRevision&) const = default;
    std::strong_ordering operator<=>(const UserCloudRevision&) const = default;
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::UserCloudRevision> {
    std::size_t operator()(const lorvane::UserCloudRevision& revision) const noexcept;
};

template <>
struct lorvane::json::Coding<lorvane::UserCloudRevision> {
    static UserCloudRevision decode(const Json& value);
    static void encode(Writer& out, const UserCloudRevision& value);
};
