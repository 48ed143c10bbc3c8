// Likes and listening sessions turned into discovery signals, one per credited catalog artist;
// songs without credits of their own borrow those of another copy of the same song.
#include "LorvaneCore/taste/DiscoveryListeningSignals.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "LorvaneCore/model/TrackIdentity.h"
#include "LorvaneCore/model/TrackPreferenceIndex.h"

namespace lorvane::DiscoveryListeningSignals {

std::vector<std::string> artistIDs(const Track& track) {
    std::vector<std::string> ids;
    if (!track.creditedArtists) return ids;
    for (const auto& artist : *track.creditedArtists) {
        if (artist.id.kind == ResourceKind::artist && artist.id.origin == ResourceOrigin::catalog) {
            ids.push_back(artist.id.rawValue);
        }
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

namespace {

bool hasCatalogArtist(const Track& track) {
    if (!track.creditedArtists) return false;
    return std::any_of(track.creditedArtists->begin(), track.creditedArtists->end(), [](const MusicResource& artist) {
        return artist.id.kind == ResourceKind::artist && artist.id.origin == ResourceOrigin::catalog;
    });
}

// The id a copy is also known by as a catalog song (its own id for a catalog song), if any:
// the same key TrackIdentity::catalogSongID makes, without making it.
const ResourceID* catalogKey(const Track& track) {
    if (!TrackIdentity::catalogSongText(track)) return nullptr;
    return track.id.origin == ResourceOrigin::catalog ? &track.id : &*track.catalogID;
}

// The credits of every known copy of a song, by its id and by its catalog song id; a later
// copy wins. Only the keys of songs that will borrow credits are kept: the tracks of the likes
// and sessions are wanted first, and every other copy then costs a probe or two, so a library
// whose songs carry their own credits builds nothing.
class ArtistMap {
public:
    void want(const Track& track) {
        if (hasCatalogArtist(track)) return;
        wanted_.insert(track.id);
        if (const ResourceID* key = catalogKey(track)) wanted_.insert(*key);
    }

    void add(const Track& track) {
        if (wanted_.empty()) return;
        const ResourceID* key = catalogKey(track);
        const bool byID = wanted_.contains(track.id);
        const bool byCatalogID = key != nullptr && wanted_.contains(*key);
        if (!byID && !byCatalogID) return;
        auto ids = artistIDs(track);
        if (ids.empty()) return;
        if (byCatalogID) map_[*key] = ids;
        if (byID) map_[track.id] = std::move(ids);
    }

    std::vector<std::string> artistsOf(const Track& track) const {
        auto own = artistIDs(track);
        if (!own.empty()) return own;
        if (const auto it = map_.find(track.id); it != map_.end()) return it->second;
        if (const ResourceID* key = catalogKey(track)) {
            if (const auto it = map_.find(*key); it != map_.end()) return it->second;
        }
        return {};
    }

private:
    std::unordered_set<ResourceID> wanted_;
    std::unordered_map<ResourceID, std::vector<std::string>> map_;
};

}  // namespace

std::vector<DiscoverySignal> listeningSignals(const UserSnapshot& snapshot) {
    const TrackPreferenceIndex index(snapshot.preferences);
    ArtistMap map;
    for (const auto& preference : index.preferences()) {
        if (preference.affinity == TrackAffinity::liked && preference.affinityUpdatedAt) map.want(preference.track);
    }
    for (const auto& session : snapshot.history) map.want(session.track);
    for (const auto& track : snapshot.library) map.add(track);
    for (const auto& session : snapshot.history) map.add(session.track);
    for (const auto& preference : snapshot.preferences) map.add(preference.track);

    std::vector<DiscoverySignal> result;
    // One artist a song is the common case: growing past that is rare.
    result.reserve(index.preferences().size() + snapshot.history.size());
    for (const auto& preference : index.preferences()) {
        if (preference.affinity != TrackAffinity::liked || !preference.affinityUpdatedAt) continue;
        for (const auto& artist : map.artistsOf(preference.track)) {
            result.push_back(DiscoverySignal{"like:" + preference.track.id.rawValue + ":" + artist, artist,
                                             DiscoverySignal::Kind::liked, *preference.affinityUpdatedAt, 0,
                                             std::nullopt});
        }
    }
    for (const auto& session : snapshot.history) {
        const TrackPreference* preference = index.find(session.track);
        if (preference != nullptr && preference->affinity == TrackAffinity::disliked) continue;
        const auto artists = map.artistsOf(session.track);
        if (artists.empty()) continue;
        const std::string prefix = "listen:" + session.id.uuidString() + ":";
        for (const auto& artist : artists) {
            result.push_back(DiscoverySignal{prefix + artist, artist, DiscoverySignal::Kind::listened,
                                             session.startedAt, session.listenedSeconds, session.track.duration});
        }
    }
    return result;
}

}  // namespace lorvane::DiscoveryListeningSignals
