// Hashing and the JSON object form of local playlists.
#include "LorvaneCore/model/LocalPlaylist.h"

#include "LorvaneCore/foundation/Hasher.h"

// Gives a playlist's tracks as a list of copies in entry order, and hashes and converts whole
// playlists to and from JSON. Repeated tracks stay repeated, since entries are copied over one for
// one and not compared.
std::vector<lorvane::Track> lorvane::LocalPlaylist::tracks() const {
    std::vector<Track> songs;
    songs.reserve(entries.size());
    for (const QueueEntry& entry : entries) songs.push_back(entry.track);
    return songs;
}

std::size_t std::hash<lorvane::LocalPlaylist>::operator()(const lorvane::LocalPlaylist& playlist) const noexcept {
    return lorvane::Hasher()
        .combine(playlist.id)
        .combine(playlist.name)
        .combine(playlist.entries)
        .combine(playlist.createdAt)
        .combine(playlist.updatedAt)
        .finalize();
}

namespace lorvane::json {

// All five members are required; an empty playlist still needs its "entries" array. Braced
// initialisers run from left to right, so the members are looked up in the order written.
LocalPlaylist Coding<LocalPlaylist>::decode(const Json& value) {
    return LocalPlaylist{
        required<UUID>(value, "id"),
        required<std::string>(value, "name"),
        required<std::vector<QueueEntry>>(value, "entries"),
        required<Date>(value, "createdAt"),
        required<Date>(value, "updatedAt"),
    };
}

void Coding<LocalPlaylist>::encode(Writer& out, const LocalPlaylist& value) {
    ObjectScope object(out);
    put(out, "id", value.id);
    put(out, "name", value.name);
    put(out, "entries", value.entries);
    put(out, "createdAt", value.createdAt);
    put(out, "updatedAt", value.updatedAt);
}

}  // namespace lorvane::json
