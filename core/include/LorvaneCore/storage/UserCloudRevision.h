// When and by which device a cloud record was last written: a logical counter and the writer's
// device identifier, ordered counter first, then device identifier text; and, for a new key given
// only to make room, how many such keys were given one after the other on the record it climbs from.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/UUID.h"

namespace lorvane {

struct UserCloudRevision {
    UserCloudRevision() = default;
    UserCloudRevision(std::uint64_t counter, UUID deviceID) : counter(counter), deviceID(deviceID) {}

    std::uint64_t counter = 0;
    UUID deviceID;
    // 0 for every record but a new key for room. A new key for room keeps the counter of the record
    // it was made on and stands in that record's slot, under the device that wrote it
    // (`roomDevice`), one step above it: it outranks that record and its earlier new keys for room,
    // and nothing that record does not outrank, however many are made one after the other.
    std::uint64_t roomKeys = 0;
    UUID roomDevice;

    // The device whose slot the revision stands in: its writer, or for a new key for room the
    // writer of the record it climbs from.
    const UUID& standing() const { return roomKeys == 0 ? deviceID : roomDevice; }

    // Whether `a` is older than `b`. Comparing UUID bytes is comparing their upper-case texts.
    static bool precedes(const UserCloudRevision& a, const UserCloudRevision& b) { return a < b; }

    bool operator==(const UserCloudRevision&) const = default;
    std::strong_ordering operator<=>(const UserCloudRevision& other) const {
        if (const auto order = counter <=> other.counter; order != 0) return order;
        if (const auto order = standing() <=> other.standing(); order != 0) return order;
        if (const auto order = roomKeys <=> other.roomKeys; order != 0) return order;
        if (const auto order = deviceID <=> other.deviceID; order != 0) return order;
        return roomDevice <=> other.roomDevice;
    }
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
