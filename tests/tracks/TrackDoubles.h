// Doubles of what the song widgets are given: the row models with a recorded action log and a
// page selection that follows the real selection rules, and a now-playing source.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Lorvane/tracks/NowPlayingSource.h"
#include "LorvaneCore/model/LocalPlaylist.h"
#include "Lorvane/tracks/TrackRowModels.h"
#include "LorvaneCore/navigation/TrackSelection.h"

namespace lorvane::test {

// The artist is built from the id, so song("s3", "Dawn") is credited to "Artist s3", while the
// album is "Album" for each song. Parts fields not named here keep their defaults.
inline Track song(const std::string& id, const std::string& title, double duration = 200) {
    return Track(Track::Parts{.id = ResourceID{id}, .title = title, .artist = "Artist " + id, .album = "Album",
                              .duration = duration});
}

// Ids and titles count from zero: songs(3) gives s0, s1 and s2, and songs(0) an empty list. The
// count must not be negative, because the cast to size_t would turn it into a huge reserve.
inline std::vector<Track> songs(int count) {
    std::vector<Track> list;
    list.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) list.push_back(song("s" + std::to_string(i), "Song " + std::to_string(i)));
    return list;
}

// A rest is described by its end alone: restedAt stays empty even when restingUntil is given.
inline TrackPreference preference(const Track& track, TrackAffinity affinity = TrackAffinity::neutral,
                                  std::optional<Date> restingUntil = std::nullopt) {
    TrackPreference value{.track = track, .affinity = affinity, .affinityUpdatedAt = {}, .restedAt = {},
                          .restingUntil = restingUntil};
    return value;
}

// Each call draws a new random id, so two playlists of the same name are still told apart by id.
inline LocalPlaylist playlist(const std::string& name, std::vector<QueueEntry> entries = {}) {
    return {.id = UUID::random(), .name = name, .entries = std::move(entries), .createdAt = {}, .updatedAt = {}};
}

// Tests set the public fields, hand the object to a widget and read the log, which keeps actions
// in call order. Apart from click, actions change no state: toggleLike leaves preferences as they
// were and play does not set nowPlaying. Assigning a field emits nothing; only click emits
// changed().
class RecordedRowModels final : public TrackRowModels {
public:
    // Keyed by the song's raw id. The key decides the match, not the track held inside the value.
    std::map<std::string, TrackPreference> preferences;
    // Time stands still until a test assigns a new value, so rest periods do not depend on the
    // machine's clock.
    Date clock{800'000'000};
    bool playable = true;
    bool preparing = false;
    std::vector<LocalPlaylist> playlists;
    std::vector<TrackSelectionID> order;
    TrackSelection selection;
    std::vector<std::string> log;
    // Counts each call to preference(), including those that find nothing. anyResting reads the
    // map directly and is not counted.
    int preferenceAsks = 0;

    std::optional<TrackPreference> preference(const Track& track) override {
        ++preferenceAsks;
        const auto found = preferences.find(track.id.rawValue);
        if (found == preferences.end()) return std::nullopt;
        return found->second;
    }
    Date now() const override { return clock; }
    // Judges by the time passed in, not by clock. The comparison is strict, so a rest ending at
    // 100 is over when now is 100 but still runs at 99. Entries without an end never count, and an
    // empty map gives false.
    bool anyResting(Date now) override {
        return std::any_of(preferences.begin(), preferences.end(),
                           [now](const auto& entry) { return entry.second.restingUntil && now < *entry.second.restingUntil; });
    }
    bool canPlay() const override { return playable; }
    bool isPreparing() const override { return preparing; }
    std::vector<LocalPlaylist> localPlaylists() const override { return playlists; }
    std::vector<TrackSelectionID> rowOrder() override { return order; }
    // When an occurrence is given it alone decides and the track is ignored, so two rows holding
    // the same song can be selected separately.
    bool isSelected(const Track& track, const std::optional<UUID>& occurrence) const override {
        return selection.selected.contains(occurrence ? TrackSelectionID::occurrence(*occurrence)
                                                      : TrackSelectionID::track(track.id));
    }
    void click(const TrackSelectionID& row, TrackSelectionGesture gesture,
               const std::vector<TrackSelectionID>& rows) override {
        // The selection must change before the signal goes out, so that a listener calling
        // isSelected during the emit sees the new state. The rows come from the caller, not from
        // order.
        selection.apply(row, gesture, rows);
        log.push_back("click");
        emit changed();
    }
    // Carries just the given track, even when several rows are selected.
    MusicDrag dragPayload(const Track& track, const std::optional<UUID>&,
                          const std::vector<TrackSelectionID>&) override {
        return MusicDrag::track(track);
    }
    void play(const Track& track, const std::optional<UUID>&) override { log.push_back("play " + track.id.rawValue); }
    // The song now playing, by its id.
    std::string nowPlaying;
    // The occurrence is ignored, so each row showing this song reports itself as playing.
    bool isNowPlaying(const Track& track, const std::optional<UUID>&) const override { return track.id.rawValue == nowPlaying; }
    void togglePlayPause() override { log.push_back("play or pause"); }
    void toggleLike(const Track& track) override { log.push_back("like " + track.id.rawValue); }
    void toggleDislike(const Track& track) override { log.push_back("dislike " + track.id.rawValue); }
    void rest(const Track& track) override { log.push_back("rest " + track.id.rawValue); }
    void endRest(const Track& track) override { log.push_back("endRest " + track.id.rawValue); }
    void addToQueue(const Track& track) override { log.push_back("queue " + track.id.rawValue); }
    // The playlist's id is not logged: adding s1 gives "playlist s1" whichever playlist was
    // chosen.
    void appendToPlaylist(const Track& track, const UUID&) override { log.push_back("playlist " + track.id.rawValue); }
    void openCredit(const Track& track) override { log.push_back("credit " + track.id.rawValue); }

    // The credit sources: the library's credits and the stored attributions by song id, and the
    // lookups asked of the store, apart from the action log.
    std::map<std::string, std::vector<MusicResource>> libraryCredits;
    std::map<std::string, SongAttribution> stored;
    bool sampleMode = false;
    std::vector<std::string> lookups;

    TrackCredits credits(const Track& track) const override {
        std::optional<std::vector<MusicResource>> library = track.creditedArtists;
        if (const auto found = libraryCredits.find(track.id.rawValue); found != libraryCredits.end()) {
            // An entry replaces the track's own credits even when its list is empty, which is
            // distinct from having no library credits at all.
            library = found->second;
        }
        std::optional<SongAttribution> attribution;
        if (const auto found = stored.find(track.id.rawValue); found != stored.end()) attribution = found->second;
        return TrackCredits::of(library, attribution);
    }
    bool looksUpCredits() const override { return !sampleMode; }
    // Only records the lookup. Nothing is added to stored, so credits() stays the same until a
    // test puts an attribution there.
    void requestAttribution(const Track& track) override { lookups.push_back("request " + track.id.rawValue); }
    void loadAttribution(const Track& track) override { lookups.push_back("load " + track.id.rawValue); }
};

// Controls are recorded without being carried out: seek leaves position alone and togglePlayPause
// does not flip playing. A test sets the resulting state itself.
class RecordedNowPlaying final : public NowPlayingSource {
public:
    std::optional<Track> track;
    double position = 0;
    // The player's position now, where it has moved on since the last observation.
    std::optional<double> live;
    double duration = 0;
    bool playing = false;
    bool preparing = false;
    std::vector<std::string> log;
    std::vector<double> sought;

    std::optional<Track> displayedTrack() const override { return track; }
    double displayedPosition() const override { return position; }
    // Falls back to position while live is unset; a live value of 0 still counts as set.
    double livePosition() const override { return live.value_or(position); }
    double displayedDuration() const override { return duration; }
    bool isPlaying() const override { return playing; }
    bool isPreparing() const override { return preparing; }
    void previous() override { log.push_back("previous"); }
    void togglePlayPause() override { log.push_back("toggle"); }
    void next() override { log.push_back("next"); }
    void seek(double seconds) override {
        // The log drops the fraction, so seeking to 61.9 logs "seek 61"; sought keeps the exact
        // value for precise checks.
        log.push_back("seek " + std::to_string(int(seconds)));
        sought.push_back(seconds);
    }
    void openAlbum(const Track& t) override { log.push_back("album " + t.id.rawValue); }
};

}  // namespace lorvane::test
