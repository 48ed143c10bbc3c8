// What each area stores of its items: the identity text of an item and the date kept beside it,
// per element type; and the snapshot list that belongs to each area.
#pragma once

#include <optional>
#include <string>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/model/UserSnapshot.h"
#include "Lorvane/storage/StorageArea.h"

namespace lorvane {

std::string storageIdentity(const TrackPreference& preference);
std::string storageIdentity(const LocalPlaylist& playlist);
std::string storageIdentity(const PinnedResource& pin);
std::string storageIdentity(const ListeningSession& session);
std::string storageIdentity(const Track& track);
std::string storageIdentity(const MusicResource& resource);
std::string storageIdentity(const DiscoveryChoice& choice);

// The later of the affinity and rest dates present.
std::optional<Date> storageOccurredAt(const TrackPreference& preference);
std::optional<Date> storageOccurredAt(const LocalPlaylist& playlist);
std::optional<Date> storageOccurredAt(const PinnedResource& pin);
std::optional<Date> storageOccurredAt(const ListeningSession& session);
// Library items and discovery choices keep no date.
std::optional<Date> storageOccurredAt(const Track& track);
std::optional<Date> storageOccurredAt(const MusicResource& resource);
std::optional<Date> storageOccurredAt(const DiscoveryChoice& choice);

// Calls `visit(area, list member)` for the seven areas in their fixed order.
template <class Visitor>
void forEachStorageArea(Visitor&& visit) {
    visit(StorageArea::preferences, &UserSnapshot::preferences);
    visit(StorageArea::playlists, &UserSnapshot::playlists);
    visit(StorageArea::pins, &UserSnapshot::pins);
    visit(StorageArea::history, &UserSnapshot::history);
    visit(StorageArea::library, &UserSnapshot::library);
    visit(StorageArea::libraryResources, &UserSnapshot::libraryResources);
    visit(StorageArea::discoveryChoices, &UserSnapshot::discoveryChoices);
}

}  // namespace lorvane
