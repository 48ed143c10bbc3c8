// Hashing and the JSON object form of listening sessions.
#include "LorvaneCore/model/ListeningSession.h"

#include "LorvaneCore/foundation/Hasher.h"

std::size_t std::hash<lorvane::ListeningSession>::operator()(const lorvane::ListeningSession& session) const noexcept {
    // 0 and -0 are equal, so they must hash alike.
    const double listenedSeconds = session.listenedSeconds == 0 ? 0.0 : session.listenedSeconds;
    return lorvane::Hasher()
        .combine(session.id)
        .combine(session.track)
        .combine(session.startedAt)
        .combine(session.endedAt)
        .combine(listenedSeconds)
        .finalize();
}

namespace lorvane::json {

ListeningSession Coding<ListeningSession>::decode(const Json& value) {
    return ListeningSession{
        required<UUID>(value, "id"),
        required<Track>(value, "track"),
        required<Date>(value, "startedAt"),
        optional<Date>(value, "endedAt"),
        required<double>(value, "listenedSeconds"),
    };
}

void Coding<ListeningSession>::encode(Writer& out, const ListeningSession& value) {
    ObjectScope object(out);
    put(out, "id", value.id);
    put(out, "track", value.track);
    put(out, "startedAt", value.startedAt);
    putIfPresent(out, "endedAt", value.endedAt);
    put(out, "listenedSeconds", value.listenedSeconds);
}

}  // namespace lorvane::json
