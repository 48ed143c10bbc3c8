// Hashing and the JSON object form of queue entries.
#include "LorvaneCore/model/QueueEntry.h"

#include "LorvaneCore/foundation/Hasher.h"

// Hashes a queue entry and converts it to and from JSON, as an identifier of its own together with
// a whole track.
std::size_t std::hash<lorvane::QueueEntry>::operator()(const lorvane::QueueEntry& entry) const noexcept {
    return lorvane::Hasher().combine(entry.id).combine(entry.track).finalize();
}

namespace lorvane::json {

QueueEntry Coding<QueueEntry>::decode(const Json& value) {
    return QueueEntry{required<UUID>(value, "id"), required<Track>(value, "track")};
}

void Coding<QueueEntry>::encode(Json& out, const QueueEntry& value) {
    out = Json::object();
    // The value must already be an object here, since get_ref throws on a type mismatch.
    out.get_ref<Json::object_t&>().reserve(2);
    put(out, "id", value.id);
    put(out, "track", value.track);
}

}  // namespace lorvane::json
