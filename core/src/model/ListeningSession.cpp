// Hashing and the JSON object form of listening sessions.
#include "LorvaneCore/model/ListeningSession.h"

#include "LorvaneCore/foundation/Hasher.h"
#include "LorvaneCore/foundation/JsonCursor.h"

// Hashes listening sessions and converts them to and from JSON. There are two ways in: decode
// picks members out of a parsed value, and read takes them from a cursor in whatever order the
// text has them. Both require the same four members and let the end date be absent, which is how a
// session not yet ended is stored.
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

ListeningSession Coding<ListeningSession>::decodeText(std::string_view text) {
    return decodeTextDirectly<ListeningSession>(text);
}

std::optional<ListeningSession> Coding<ListeningSession>::read(JsonCursor& cursor) {
    // The position of a name is the number passed to the switch below, so the two must change
    // together. The required names come first and the optional "endedAt" last, which lets the
    // check after reading ask for the first four.
    static constexpr std::array<std::string_view, 5> keys{"id", "track", "startedAt", "listenedSeconds", "endedAt"};
    std::optional<UUID> id;
    std::optional<Track> track;
    std::optional<Date> startedAt;
    std::optional<double> listenedSeconds;
    std::optional<Date> endedAt;
    std::uint32_t seen = 0;
    const bool read = readMembers(cursor, keys, seen, [&](std::size_t key) {
        switch (key) {
        case 0: return readRequired(cursor, id);
        case 1: return readRequired(cursor, track);
        case 2: return readRequired(cursor, startedAt);
        case 3: return readRequired(cursor, listenedSeconds);
        default: return readOptional(cursor, endedAt);
        }
    });
    // The required values are dereferenced below, so this test must come before that.
    if (!read || !readAll(seen, 4)) return std::nullopt;
    // The order here is that of the struct's members, with endedAt before listenedSeconds, and
    // differs from the order of the keys.
    return ListeningSession{*id, std::move(*track), *startedAt, endedAt, *listenedSeconds};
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
