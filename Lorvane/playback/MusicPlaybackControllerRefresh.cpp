// Reconciling the controller's observed fields with the player: entries mapped back by
// position, the current entry, the now-playing track and a station's upcoming songs.
#include <cmath>

#include "LorvaneCore/playback/PlaybackTrackMetadata.h"
#include "Lorvane/playback/MusicPlaybackController.h"

namespace lorvane {

using Stage = PlaybackHistoryDiagnostic::Stage;

// The order matters: the maps are rebuilt before the current entry is looked up, the current entry
// is set before resolveNowPlaying reads it, and the duration comes from the track just resolved.
void MusicPlaybackController::refresh() {
    if (!isActivated_) return;
    const std::shared_ptr<platform::PlayerQueue>& queue = player_.queue();
    std::vector<platform::PlayerQueueEntry> entries = queue->entries();
    // Pairing is by position, so it is only redone when the counts agree. With 6 managed entries
    // and 5 in the player, entries after a gap would be mapped to the wrong ids; the previous map
    // is kept instead.
    if (!isStation_ && entries.size() == managed_.size()) rebuildOccurrenceMap(entries);
    std::optional<platform::PlayerQueueEntry> current = queue->currentEntry();
    std::optional<UUID> currentID;
    if (!isStation_ && current) {
        auto found = occurrenceByPlayerID_.find(current->id);
        if (found != occurrenceByPlayerID_.end()) currentID = found->second;
    }
    setCurrentEntryID(currentID);
    const platform::PlayerSong* song = current ? current->song() : nullptr;
    refreshStationUpcoming(entries, current);
    resolveNowPlaying(song);
    setIsPlaying(playerIsPlaying());
    listeningHistory_.observe(*queue, Stage::observed, isPlaying_);
    double time = player_.playbackTime();
    // A NaN, infinite or negative time is shown as 0.
    setPlaybackTime(std::isfinite(time) && time >= 0 ? time : 0);
    setPlaybackDuration(nowPlaying_ && nowPlaying_->duration ? *nowPlaying_->duration : 0);
    updateProgressTask();
    // Runs after the current entry is set, because nextBatch decides from it whether more entries
    // are due.
    expandIfNeeded();
    if (didUpdate) didUpdate();
}

// Fills two opposite maps, player id to entry id and entry id to player entry, by walking both
// lists in step. It stops at the shorter one, so with 3 managed entries and 2 player entries the
// third stays unknown. An empty list clears both.
void MusicPlaybackController::rebuildOccurrenceMap(const std::vector<platform::PlayerQueueEntry>& entries) {
    occurrenceByPlayerID_.clear();
    playerEntries_.clear();
    for (std::size_t i = 0; i < managed_.size() && i < entries.size(); ++i) {
        occurrenceByPlayerID_.insert_or_assign(entries[i].id, managed_[i].id);
        playerEntries_.insert_or_assign(managed_[i].id, entries[i]);
    }
}

// Takes the songs behind the current entry: with 5 entries and the second one current, the last
// three, less those without a song. Outside a station, or when the current entry is not found, it
// sets an empty list, which also clears what an earlier station left.
void MusicPlaybackController::refreshStationUpcoming(const std::vector<platform::PlayerQueueEntry>& entries,
                                                     const std::optional<platform::PlayerQueueEntry>& current) {
    std::vector<Track> upcoming;
    if (isStation_ && current && !entries.empty()) {
        auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const platform::PlayerQueueEntry& entry) { return entry.id == current->id; });
        if (found != entries.end()) {
            for (auto it = found + 1; it != entries.end(); ++it) {
                if (const platform::PlayerSong* song = it->song()) {
                    upcoming.push_back(catalog_.track(*song, ResourceOrigin::catalog));
                }
            }
        }
    }
    setStationUpcoming(std::move(upcoming));
}

void MusicPlaybackController::resolveNowPlaying(const platform::PlayerSong* song) {
    // Copied, not referenced, because the merge still needs the old track while nowPlaying_ is
    // being replaced.
    const std::optional<Track> previous = nowPlaying_;
    if (currentEntryID_) {
        auto entry = std::find_if(managed_.begin(), managed_.end(),
                                  [&](const QueueEntry& candidate) { return candidate.id == *currentEntryID_; });
        if (entry != managed_.end()) {
            std::optional<Track> detail;
            if (song) {
                // The player may report a different song id from the one queued. If the ids match,
                // the queued track's origin is kept; if not, the song is treated as a catalog one.
                ResourceOrigin origin =
                    song->id == entry->track.id.rawValue ? entry->track.id.origin : ResourceOrigin::catalog;
                detail = catalog_.track(*song, origin);
            }
            setNowPlaying(PlaybackTrackMetadata::merged(entry->track, detail, previous));
            return;
        }
    }
    // Reached when no managed entry matches, as in a station, where refresh leaves the current
    // entry unset; the player's song is then the only source.
    if (song) {
        setNowPlaying(PlaybackTrackMetadata::merged(catalog_.track(*song, ResourceOrigin::catalog), std::nullopt,
                                                    previous));
        return;
    }
    setNowPlaying(std::nullopt);
}

}  // namespace lorvane
