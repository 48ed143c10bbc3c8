// Likes and listening sessions turned into discovery signals, one per credited catalog artist;
// songs without credits of their own borrow those of another copy of the same song.
#include "LorvaneCore/taste/DiscoveryListeningSignals.h"

#include <algorithm>
#include <unordered_map>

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

// The credits of every known copy of a song, by its id and by its catalog song id; a later
// copy wins.
class ArtistMap {
public:
    void add(const Track& track) {
        auto ids = artistIDs(track);
        if (ids.empty()) return;
        if (const auto catalogID = TrackIdentity::catalogSongID(track)) map_[*catalogID] = ids;
        map_[track.id] = std::move(ids);
    }

    std::vector<std::string> artistsOf(const Track& track) const {
        auto own = artistIDs(track);
        if (!own.empty()) return own;
        if (const auto it = map_.find(track.id); it != map_.end()) return it->second;
        if (const auto catalogID = TrackIdentity::catalogSongID(track)) {
            if (const auto it = map_.find(*catalogID); it != map_.end()) return it->second;
        }
        return {};
    }

private:
    std::unordered_map<ResourceID, std::vector<std::string>> map_;
};

}  // namespace

std::vector<DiscoverySignal> listeningSignals(const UserSnapshot& snapshot) {
    const TrackPreferenceIndex index(snapshot.preferences.toVector());
    ArtistMap map;
    for (const auto& track : snapshot.library) map.add(track);
    for (const auto& session : snapshot.history) map.add(session.track);
    for (const auto& preference : snapshot.preferences) map.add(preference.track);

    std::vector<DiscoverySignal> result;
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
