// Identity texts and dates of the stored items.
#include "Lorvane/storage/StorageAreaElements.h"

#include <algorithm>

namespace lorvane {

// Chooses by element type the text that identifies a stored item and the date kept beside it.
// Preferences and pins take the identity of the track or resource they wrap, so two preferences
// for one track get the same text.
std::string storageIdentity(const TrackPreference& preference) { return resourceIdentity(preference.track.id); }
std::string storageIdentity(const LocalPlaylist& playlist) { return uuidIdentity(playlist.id); }
std::string storageIdentity(const PinnedResource& pin) { return resourceIdentity(pin.resource.id); }
std::string storageIdentity(const ListeningSession& session) { return uuidIdentity(session.id); }
std::string storageIdentity(const Track& track) { return resourceIdentity(track.id); }
std::string storageIdentity(const MusicResource& resource) { return resourceIdentity(resource.id); }
std::string storageIdentity(const DiscoveryChoice& choice) { return choice.identity(); }

std::optional<Date> storageOccurredAt(const TrackPreference& preference) {
    // Both dates must be present before either is dereferenced: affinity at 100 and rest at 250
    // give 250.
    if (preference.affinityUpdatedAt && preference.restedAt) {
        return std::max(*preference.affinityUpdatedAt, *preference.restedAt);
    }
    // At most one date is present here; with neither, the empty rest date is returned and the item
    // has no date.
    return preference.affinityUpdatedAt ? preference.affinityUpdatedAt : preference.restedAt;
}
std::optional<Date> storageOccurredAt(const LocalPlaylist& playlist) { return playlist.updatedAt; }
std::optional<Date> storageOccurredAt(const PinnedResource& pin) { return pin.pinnedAt; }
std::optional<Date> storageOccurredAt(const ListeningSession& session) { return session.startedAt; }
std::optional<Date> storageOccurredAt(const Track&) { return std::nullopt; }
std::optional<Date> storageOccurredAt(const MusicResource&) { return std::nullopt; }
std::optional<Date> storageOccurredAt(const DiscoveryChoice&) { return std::nullopt; }

}  // namespace lorvane
