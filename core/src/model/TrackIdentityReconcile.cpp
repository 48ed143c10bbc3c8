// One pass gathers each identifier's identity facts, one pass rewrites the tracks that disagree.
#include "LorvaneCore/model/TrackIdentityReconcile.h"

#include <algorithm>
#include <unordered_map>

#include "LorvaneCore/model/TrackIdentity.h"
#include "LorvaneCore/model/TrackPreferenceIndex.h"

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

    // Whether apply changes the track.
    bool changes(const Track& track) const {
        const auto found = facts_.find(track.id);
        return found != facts_.end() && (track.isrc != found->second.isrc || track.catalogID != found->second.catalogID);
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
void forEachTrack(const UserSnapshot& snapshot, Visit visit) {
    for (const Track& track : snapshot.library) visit(track);
    for (const TrackPreference& preference : snapshot.preferences) visit(preference.track);
    for (const LocalPlaylist& playlist : snapshot.playlists) {
        for (const QueueEntry& entry : playlist.entries) visit(entry.track);
    }
    for (const ListeningSession& session : snapshot.history) visit(session.track);
}

// A list is rewritten, and so stops sharing its items with the snapshot it came from, only when
// one of its tracks changes: a library of agreeing songs is not copied.
template <class T, class TrackOf>
void rewrite(SharedList<T>& list, const FactsByID& facts, TrackOf trackOf) {
    const auto changed = [&](const T& item) { return facts.changes(trackOf(item)); };
    if (std::none_of(list.begin(), list.end(), changed)) return;
    for (T& item : list.edit()) facts.apply(trackOf(item));
}

}  // namespace

UserSnapshot reconcile(const UserSnapshot& snapshot) {
    FactsByID facts;
    forEachTrack(snapshot, [&](const Track& track) { facts.learn(track); });

    UserSnapshot result = snapshot;
    rewrite(result.library, facts, [](auto& track) -> auto& { return track; });
    for (std::size_t index = 0; index < result.preferences.size(); ++index) {
        if (!facts.changes(result.preferences[index].track)) continue;
        TrackPreference preference = result.preferences[index];
        facts.apply(preference.track);
        result.preferences.set(index, std::move(preference));
    }
    const auto playlistChanges = [&](const LocalPlaylist& playlist) {
        return std::any_of(playlist.entries.begin(), playlist.entries.end(),
                           [&](const QueueEntry& entry) { return facts.changes(entry.track); });
    };
    if (std::any_of(result.playlists.begin(), result.playlists.end(), playlistChanges)) {
        for (LocalPlaylist& playlist : result.playlists.edit()) {
            for (QueueEntry& entry : playlist.entries) facts.apply(entry.track);
        }
    }
    rewrite(result.history, facts, [](auto& session) -> auto& { return session.track; });

    // Preferences already one per recording stay the very list they were.
    TrackPreferenceIndex merged(result.preferences);
    if (!merged.readsAsBuiltFrom()) result.preferences = std::move(merged).takePreferences();
    return result;
}

}  // namespace lorvane::TrackIdentityReconcile
