// One entry of the listening history: a song, when listening began and ended, and how many
// seconds were actually heard.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

struct ListeningSession {
    UUID id;
    Track track;
    Date startedAt;
    // Absent while the session is still open.
    std::optional<Date> endedAt;
    // Accumulated by the listening recorder.
    double listenedSeconds = 0;

    bool operator==(const ListeningSession&) const = default;
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::ListeningSession> {
    std::size_t operator()(const lorvane::ListeningSession& session) const noexcept;
};

template <>
struct lorvane::json::Coding<lorvane::ListeningSession> {
    static ListeningSession decode(const Json& value);
    // As Track's: one row per session in the local store, read without a tree when it can be.
    static ListeningSession decodeText(std::string_view text);
    static std::optional<ListeningSession> read(JsonCursor& cursor);
    static void encode(Writer& out, const ListeningSession& value);
};
