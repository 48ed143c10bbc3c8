// One pass gathers each identifier's identity facts, one pass rewrites the tracks that disagree.
#include "LorvaneCore/model/TrackIdentityReconcile.h"

#include <algorithm>
#include <string_view>

#include "LorvaneCore/model/IdentityKeyTable.h"
#include "LorvaneCore/model/TrackIdentity.h"
#include "LorvaneCore/model/TrackPreferenceIndex.h"

namespace lorvane::TrackIdentityReconcile {

namespace {

// The first ISRC and catalog song of an identifier, as views of the snapshot's own tracks.
struct IdentityFacts {
    std::optional<TrackIdentity::ISRCCode> isrc;
    std::optional<std::string_view> catalogSong;
};

// The facts of every identifier in one flat table: a library's worth, built and dropped by each
// reconcile, whose few large blocks go back to the system at once rather than staying resident
// as a node per song between the songs kept. The snapshot learned from must outlive it.
class FactsByID {
public:
    explicit FactsByID(std::size_t tracks) { facts_.reserve(tracks); }

    void learn(const Track& track) {
        IdentityFacts& facts = *facts_.tryEmplace(IdentityKey::of(track.id)).first;
        if (!facts.isrc) facts.isrc = TrackIdentity::normalizedISRCCode(track.isrc);
        if (!facts.catalogSong) facts.catalogSong = TrackIdentity::catalogSongText(track);
    }

    // Whether apply changes the track.
    bool changes(const Track& track) const {
        const IdentityFacts* found = facts_.find(IdentityKey::of(track.id));
        return found != nullptr && (!sameISRC(track.isrc, found->isrc) || !sameCatalogSong(track.catalogID, found->catalogSong));
    }

    void apply(Track& track) const {
        const IdentityFacts* found = facts_.find(IdentityKey::of(track.id));
        if (found == nullptr) return;  // every rewritten track was learned first
        track.isrc = found->isrc ? std::optional(std::string(found->isrc->data(), found->isrc->size())) : std::nullopt;
        track.catalogID = found->catalogSong
                              ? std::optional(ResourceID{std::string(*found->catalogSong), ResourceKind::song, ResourceOrigin::catalog})
                              : std::nullopt;
    }

private:
    static bool sameISRC(const std::optional<std::string>& isrc, const std::optional<TrackIdentity::ISRCCode>& code) {
        if (!isrc || !code) return !isrc && !code;
        return std::string_view(*isrc) == std::string_view(code->data(), code->size());
    }
    static bool sameCatalogSong(const std::optional<ResourceID>& id, const std::optional<std::string_view>& text) {
        if (!id || !text) return !id && !text;
        return id->kind == ResourceKind::song && id->origin == ResourceOrigin::catalog && id->rawValue == *text;
    }

    IdentityKeyTable<IdentityFacts> facts_;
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
    FactsByID facts(snapshot.library.size() + snapshot.preferences.size() + snapshot.history.size());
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
