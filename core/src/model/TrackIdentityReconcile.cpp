// One pass gathers each identifier's identity facts, one pass rewrites the tracks.
#include "LorvaneCore/model/TrackIdentityReconcile.h"

#include <unordered_map>

#include "LorvaneCore/model/TrackIdentity.h"
#include "LorvaneCore/model/TrackPreferences.h"

namespace lorvane::TrackIdentityReconcile {

namespace {

struct IdentityFacts {
    std::optional<std::string> isrc;
    std::optional<ResourceID> catalogID;
};

class FactsByID {
public:
    void learn(const Track& track) {
        IdentityFacts& facts = facts_[track.id];
        if (!facts.isrc) facts.isrc = TrackIdentity::normalizedISRC(track.isrc);
        if (!facts.catalogID) facts.catalogID = TrackIdentity::catalogSongID(track);
    }

    void apply(Track& track) const {
        const auto found = facts_.find(track.id);
        if (found == facts_.end()) return;  // every rewritten track was learned first
        track.isrc = found->second.isrc;
        track.catalogID = found->second.catalogID;
    }

private:
    std::unordered_map<ResourceID, IdentityFacts> facts_;
};

// Library, preferences, playlist entries, history: the order in which facts are learned.
template <class Visit>
void forEachTrack(UserSnapshot& snapshot, Visit visit) {
    for (Track& track : snapshot.library.edit()) visit(track);
    std::vector<TrackPreference> preferences = snapshot.preferences.toVector();
    for (TrackPreference& preference : preferences) visit(preference.track);
    snapshot.preferences = std::move(preferences);
    for (LocalPlaylist& playlist : snapshot.playlists.edit()) {
        for (QueueEntry& entry : playlist.entries) visit(entry.track);
    }
    for (ListeningSession& session : snapshot.history.edit()) visit(session.track);
}

}  // namespace

UserSnapshot reconcile(const UserSnapshot& snapshot) {
    UserSnapshot result = snapshot;
    FactsByID facts;
    forEachTrack(result, [&](const Track& track) { facts.learn(track); });
    forEachTrack(result, [&](Track& track) { facts.apply(track); });
    result.preferences = TrackPreferences::merged(result.preferences.toVector());
    return result;
}

}  // namespace lorvane::TrackIdentityReconcile
