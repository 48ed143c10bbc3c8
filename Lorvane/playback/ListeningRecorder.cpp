// Sampling the player into listening sessions, committing them, and repairing history artwork.
#include "Lorvane/playback/ListeningRecorder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "LorvaneCore/model/IdentityKeyTable.h"
#include "LorvaneCore/model/ListeningHistory.h"
#include "LorvaneCore/model/TrackIdentity.h"
#include "Lorvane/playback/MusicPlaybackController.h"

namespace lorvane {

ListeningRecorder::ListeningRecorder(PlaybackUserData& userData, const async::ContinuousClock& clock,
                                     const WallClock& wallClock)
    : userData_(userData), clock_(clock), wallClock_(wallClock) {}

bool ListeningRecorder::sample(const MusicPlaybackController& player) {
    Date date = wallClock_.now();
    async::Instant instant = clock_.now();
    bool playing = player.isPlaying();
    const std::optional<Track>& nowPlaying = player.nowPlaying();
    bool save = previouslyPlaying_ && !playing;

    if (listening_ && previouslyPlaying_ && lastSample_) {
        double gap = std::chrono::duration<double>(instant - *lastSample_).count();
        if (gap >= 0 && gap <= maximumCreditedGap && lastHistoryDate_) {
            double wall = std::max(date.timeIntervalSince(*lastHistoryDate_), 0.0);
            listening_->listenedSeconds += std::min(gap, wall);
        }
    }

    std::optional<ResourceID> openID = listening_ ? std::optional(listening_->track.id) : std::nullopt;
    std::optional<ResourceID> nowID = nowPlaying ? std::optional(nowPlaying->id) : std::nullopt;
    if (openID != nowID || observedEntryID_ != player.currentEntryID()) {
        finish();
        save = true;
    } else if (listening_ && nowPlaying && nowPlaying->artworkURL &&
               nowPlaying->artworkURL != listening_->track.artworkURL) {
        listening_->track.artworkURL = nowPlaying->artworkURL;
    }

    lastSample_ = instant;
    lastHistoryDate_ = date;

    bool opened = false;
    if (!listening_ && playing && nowPlaying && !ignores(*nowPlaying)) {
        listening_ = ListeningSession{UUID::random(), *nowPlaying, date, std::nullopt, 0};
        commit();
        lastCheckpoint_ = instant;
        opened = true;
    }
    if (!opened && playing && lastCheckpoint_ &&
        std::chrono::duration<double>(instant - *lastCheckpoint_).count() >= checkpointInterval) {
        commit();
        lastCheckpoint_ = instant;
    }
    if (previouslyPlaying_ && !playing) {
        commit();
        userData_.scheduleCloudSync();
    }
    previouslyPlaying_ = playing;
    observedEntryID_ = player.currentEntryID();
    return save;
}

void ListeningRecorder::finish() {
    if (!listening_) return;
    listening_->endedAt = wallClock_.now();
    commit();
    userData_.scheduleCloudSync();
    listening_.reset();
    lastSample_.reset();
    lastHistoryDate_.reset();
    lastCheckpoint_.reset();
}

void ListeningRecorder::reset() {
    listening_.reset();
    lastSample_.reset();
    lastHistoryDate_.reset();
    lastCheckpoint_.reset();
    observedEntryID_.reset();
    previouslyPlaying_ = false;
}

void ListeningRecorder::commit() {
    if (!listening_) return;
    std::shared_ptr<const UserSnapshot> current = userData_.snapshot();
    UserSnapshot copy = current ? *current : UserSnapshot();
    copy.history = ListeningHistory::record(*listening_, copy.history);
    // Built again only when another library was published; every commit in between reads it.
    if (!librarySongs_.indexes(copy.library)) librarySongs_ = LibrarySongIndex(copy.library);
    userData_.saveSnapshot(collectArtworkSources(std::move(copy), librarySongs_, artworkSources()), false);
}

namespace {

// The library songs that share an id or a catalog song id with a history session whose artwork
// may be repaired (one without a trusted address), found in one walk of the library: a start that
// reads its store looks at these few, where an index of the whole library would copy every credit.
class RepairableLibrarySongs {
public:
    RepairableLibrarySongs(const UserSnapshot& snapshot, const ArtworkTrust& trust) {
        for (const ListeningSession& session : snapshot.history) {
            if (session.track.artworkURL && trust.isTrusted(*session.track.artworkURL)) continue;
            ask(IdentityKey::of(session.track.id));
            if (const auto catalog = TrackIdentity::catalogSongText(session.track)) ask(IdentityKey::catalogSong(*catalog));
        }
        if (asked_.size() == 0) return;
        // Flat tables and views of the songs' own texts: the walk copies nothing per song.
        for (const Track& song : snapshot.library) {
            if (const std::uint32_t* list = asked_.find(IdentityKey::of(song.id))) songs_[*list].push_back(&song);
            if (const auto catalog = TrackIdentity::catalogSongText(song)) {
                if (const std::uint32_t* list = asked_.find(IdentityKey::catalogSong(*catalog))) songs_[*list].push_back(&song);
            }
        }
    }

    // In library order, as LibrarySongIndex visits them.
    template <class Visit>
    void forEachWithID(const ResourceID& id, Visit visit) const {
        visitAll(IdentityKey::of(id), visit);
    }
    template <class Visit>
    void forEachWithCatalogSong(const std::string& catalogSongID, Visit visit) const {
        visitAll(IdentityKey::catalogSong(catalogSongID), visit);
    }

private:
    void ask(const IdentityKey& key) {
        if (asked_.tryEmplace(key, static_cast<std::uint32_t>(songs_.size())).second) songs_.emplace_back();
    }
    template <class Visit>
    void visitAll(const IdentityKey& key, Visit& visit) const {
        if (const std::uint32_t* list = asked_.find(key)) {
            for (const Track* song : songs_[*list]) visit(*song);
        }
    }

    // Each asked key's list of songs.
    IdentityKeyTable<std::uint32_t> asked_;
    std::vector<std::vector<const Track*>> songs_;
};

// The trusted address (or, for a library song, its own non-web address) to take for each song,
// gathered from a snapshot and extra sources; a trusted address kept for a key is never replaced.
// The library's songs, which come first, are read through `Library` (an index of the whole list,
// or the songs sharing a key with the sessions to repair) only for the keys asked; the other
// candidates, which follow them, are gathered here.
template <class Library>
class HistoryArtworkSources {
public:
    HistoryArtworkSources(const UserSnapshot& snapshot, const Library& library, const std::vector<Track>& sources,
                          const ArtworkTrust& trust)
        : library_(library), trust_(trust) {
        for (const LocalPlaylist& playlist : snapshot.playlists) {
            for (const QueueEntry& entry : playlist.entries) offer(entry.track);
        }
        for (const Track& track : sources) offer(track);
        for (const ListeningSession& session : snapshot.history) offer(session.track);
        for (const TrackPreference& preference : snapshot.preferences) offer(preference.track);
    }

    // The address a history song takes; none when its own is trusted or nothing is known.
    const URL* replacement(const Track& track) const {
        if (track.artworkURL && trust_.isTrusted(*track.artworkURL)) return nullptr;
        const URL* byLibraryID = nullptr;
        library_.forEachWithID(track.id, [&](const Track& song) { keep(byLibraryID, song); });
        const auto byID = byID_.find(track.id);
        if (const URL* url = combined(byLibraryID, byID == byID_.end() ? nullptr : &byID->second)) return url;
        if (std::optional<ResourceID> catalog = TrackIdentity::catalogSongID(track)) {
            const URL* byLibraryCatalogSong = nullptr;
            library_.forEachWithCatalogSong(catalog->rawValue, [&](const Track& song) { keep(byLibraryCatalogSong, song); });
            const auto match = byCatalogSong_.find(catalog->rawValue);
            return combined(byLibraryCatalogSong, match == byCatalogSong_.end() ? nullptr : &match->second);
        }
        return nullptr;
    }

    void repair(std::vector<ListeningSession>& history) const {
        for (ListeningSession& session : history) {
            if (const URL* url = replacement(session.track)) session.track.artworkURL = *url;
        }
    }

private:
    bool acceptable(const Track& track) const {
        if (!track.artworkURL) return false;
        if (trust_.isTrusted(*track.artworkURL)) return true;
        std::string scheme = track.artworkURL->scheme();
        std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
        return track.id.origin == ResourceOrigin::library && scheme != "http" && scheme != "https" && scheme != "file";
    }

    bool replaces(const URL& kept, const URL& later) const { return !trust_.isTrusted(kept) && trust_.isTrusted(later); }

    // The library's address for a key, kept by the same rule as every other candidate's.
    void keep(const URL*& kept, const Track& song) const {
        if (!acceptable(song)) return;
        if (kept == nullptr || replaces(*kept, *song.artworkURL)) kept = &*song.artworkURL;
    }

    // The library's candidates come before the others: theirs stays unless a later one is trusted
    // where it is not.
    const URL* combined(const URL* library, const URL* later) const {
        if (library == nullptr) return later;
        if (later != nullptr && replaces(*library, *later)) return later;
        return library;
    }

    template <class Map, class Key>
    void keep(Map& map, const Key& key, const URL& url) {
        auto found = map.find(key);
        if (found == map.end()) {
            map.emplace(key, url);
        } else if (replaces(found->second, url)) {
            found->second = url;
        }
    }

    void offer(const Track& track) {
        if (!acceptable(track)) return;
        keep(byID_, track.id, *track.artworkURL);
        if (std::optional<ResourceID> catalog = TrackIdentity::catalogSongID(track)) {
            keep(byCatalogSong_, catalog->rawValue, *track.artworkURL);
        }
    }

    const Library& library_;
    const ArtworkTrust& trust_;
    std::unordered_map<ResourceID, URL> byID_;
    std::unordered_map<std::string, URL> byCatalogSong_;
};

}  // namespace

UserSnapshot ListeningRecorder::collectArtworkSources(UserSnapshot snapshot, const std::vector<Track>& sources,
                                                      const ArtworkTrust& trust) {
    const LibrarySongIndex library(snapshot.library);
    return collectArtworkSources(std::move(snapshot), library, sources, trust);
}

UserSnapshot ListeningRecorder::collectArtworkSources(UserSnapshot snapshot, const LibrarySongIndex& library,
                                                      const std::vector<Track>& sources, const ArtworkTrust& trust) {
    HistoryArtworkSources<LibrarySongIndex>(snapshot, library, sources, trust).repair(snapshot.history.edit());
    return snapshot;
}

std::optional<UserSnapshot> ListeningRecorder::repairedHistoryArtwork(const UserSnapshot& snapshot,
                                                                      const ArtworkTrust& trust) {
    // A session whose own address is trusted keeps it, so only the library songs sharing a key
    // with the others are looked at: the start that reads the store waits for this.
    const RepairableLibrarySongs library(snapshot, trust);
    const HistoryArtworkSources<RepairableLibrarySongs> known(snapshot, library, {}, trust);
    const bool changes = std::any_of(snapshot.history.begin(), snapshot.history.end(), [&](const ListeningSession& session) {
        const URL* url = known.replacement(session.track);
        return url != nullptr && session.track.artworkURL != *url;
    });
    if (!changes) return std::nullopt;
    UserSnapshot repaired = snapshot;
    known.repair(repaired.history.edit());
    return repaired;
}

}  // namespace lorvane
