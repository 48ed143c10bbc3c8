// Hashing of selectable rows: the case first, then the payload's fields.
#include "LorvaneCore/navigation/TrackSelectionID.h"

#include <string>

#include "LorvaneCore/foundation/Hasher.h"

// The case's position comes first, so a track and a UUID row feed different input. A resource id
// adds its raw value, kind and origin; the other case is read as a UUID, and `std::get` would
// throw on anything else.
std::size_t std::hash<lorvane::TrackSelectionID>::operator()(const lorvane::TrackSelectionID& id) const noexcept {
    lorvane::Hasher hasher;
    hasher.combine(id.payload().index());
    if (const auto* track = std::get_if<lorvane::ResourceID>(&id.payload())) {
        hasher.combine(track->rawValue)
            .combine(std::string(lorvane::rawValue(track->kind)))
            .combine(std::string(lorvane::rawValue(track->origin)));
    } else {
        hasher.combine(std::get<lorvane::UUID>(id.payload()));
    }
    return hasher.finalize();
}
