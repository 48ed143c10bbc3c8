// One occurrence of a song in an ordered list (the play queue, a local playlist): the same song
// may stand in several entries, each with its own id.
#pragma once

#include <cstddef>
#include <functional>

#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

struct QueueEntry {
    UUID id;
    Track track;

    // Over both fields: one id with another track is another value.
    bool operator==(const QueueEntry&) const = default;
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::QueueEntry> {
    std::size_t operator()(const lorvane::QueueEntry& entry) const noexcept;
};

template <>
struct lorvane::json::Coding<lorvane::QueueEntry> {
    static QueueEntry decode(const Json& value);
    static void encode(Json& out, const QueueEntry& value);
};
