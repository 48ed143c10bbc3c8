// The song rows' reads and actions on the application's models.
#include "Lorvane/tracks/ModelTrackRows.h"

#include "LorvaneAsync/Spawn.h"

namespace lorvane {

// Carries the song rows' reads and clicks to the application's models and merges those models'
// change signals into one. Reads ask the models at call time and keep no copy here, so a row that
// redraws on the signal gets current values. Playback and credit loading run as tasks on the
// executor and the methods return without waiting for them. The library, attribution store and
// catalog may be null, and the methods that use them check first.
ModelTrackRows::ModelTrackRows(Parts parts, QObject* parent) : TrackRowModels(parent), parts_(std::move(parts)) {
    // The constructor's argument has been moved from by now, so the connections must use parts_.
    connect(&parts_.userData, &UserData::snapshotChanged, this, &TrackRowModels::changed);
    connect(&parts_.taste, &Taste::recordingsPrepared, this, &TrackRowModels::changed);
    connect(&parts_.selection, &PageSelection::trackSelectionChanged, this, &TrackRowModels::changed);
    connect(&parts_.selection, &PageSelection::trackSelectionContextChanged, this, &TrackRowModels::changed);
    connect(&parts_.playback.player(), &MusicPlaybackController::isPreparingChanged, this, &TrackRowModels::changed);
    if (parts_.library) connect(parts_.library, &Library::artistCreditsChanged, this, &TrackRowModels::changed);
    if (parts_.attribution) {
        connect(parts_.attribution, &TrackAttributionStore::valuesChanged, this, &TrackRowModels::changed);
    }
}

// Copies the preference out, so the caller holds its own value instead of a pointer into Taste.
std::optional<TrackPreference> ModelTrackRows::preference(const Track& track) {
    const TrackPreference* found = parts_.taste.shownPreference(track);
    if (!found) return std::nullopt;
    return *found;
}

bool ModelTrackRows::anyResting(Date now) { return parts_.taste.anyShownResting(now); }

void ModelTrackRows::click(const TrackSelectionID& row, TrackSelectionGesture gesture,
                           const std::vector<TrackSelectionID>& order) {
    // The selection must belong to the open page before the click is applied to it.
    parts_.selection.enterScope();
    parts_.selection.applyClick(row, gesture, order);
}

MusicDrag ModelTrackRows::dragPayload(const Track& track, const std::optional<UUID>& occurrence,
                                      const std::vector<TrackSelectionID>& order) {
    return parts_.selection.dragPayload(track, occurrence, order);
}

void ModelTrackRows::play(const Track& track, const std::optional<UUID>& occurrence) {
    // An unset play gate counts as closed, so the access explanation is shown and nothing is
    // queued.
    if (!canPlay()) {
        parts_.playback.explainAccess();
        return;
    }
    // An entry of a stored playlist plays that playlist from the entry, whatever the page's filter.
    if (occurrence) {
        for (const LocalPlaylist& playlist : parts_.userData.snapshot().playlists) {
            for (const QueueEntry& entry : playlist.entries) {
                // Entries are matched by their own id, not by the song, so of two entries with the
                // same song the clicked one starts.
                if (entry.id != *occurrence) continue;
                async::spawn(parts_.executor, parts_.playback.playLocalPlaylist(entry.id, playlist.id));
                return;
            }
        }
    }
    // Reached without an occurrence, or with one that no stored playlist holds; the page's own
    // queue for the song plays then.
    async::spawn(parts_.executor, parts_.playback.playQueue(parts_.pagePlayback.queue(track)));
}

bool ModelTrackRows::isNowPlaying(const Track& track, const std::optional<UUID>& occurrence) const {
    // A copy of the current entry, empty when nothing is current; then no row is marked.
    const std::optional<QueueEntry> current = parts_.playback.queue().currentEntry();
    if (!current) return false;
    // A playlist's row is its own entry: the same song elsewhere in the list is another row.
    if (occurrence) return current->id == *occurrence;
    // The playing song may carry either the row's own id or the id that withKnownIdentity gives
    // for it, so both are compared.
    return current->track.id == track.id || current->track.id == parts_.playback.withKnownIdentity(track).id;
}

void ModelTrackRows::togglePlayPause() {
    const PagePlayback& page = parts_.pagePlayback;
    // The lambda refers to the PagePlayback object itself, not to this call's frame, so it stays
    // usable after the return for as long as that object lives.
    async::spawn(parts_.executor, parts_.playback.togglePlayPause([&page] { return page.playFromStart(); }));
}

void ModelTrackRows::appendToPlaylist(const Track& track, const UUID& playlistID) {
    // A song already in the playlist is added again, as a new entry.
    parts_.collections.updatePlaylist(playlistID, [&track](LocalPlaylist& playlist) {
        // The fresh random id keeps this entry distinct from an earlier one of the same song,
        // which play and isNowPlaying rely on.
        playlist.entries.push_back(QueueEntry{UUID::random(), track});
    });
}

void ModelTrackRows::openCredit(const Track& track) {
    if (parts_.openCredit) parts_.openCredit(track);
}


// Stored attribution is optional: without a store, or without a value for this song's id, an empty
// one is passed on. The artists come from the library's credits when there is a library, else from
// the track.
TrackCredits ModelTrackRows::credits(const Track& track) const {
    std::optional<SongAttribution> stored;
    if (parts_.attribution) {
        const auto& values = parts_.attribution->values();
        if (const auto found = values.find(track.id); found != values.end()) stored = found->second;
    }
    return TrackCredits::of(parts_.library ? parts_.library->artistCredits().artists(track) : track.creditedArtists,
                            stored);
}

// The two methods below dereference the store and the catalog on the strength of this test, so its
// null checks must stay. Sample mode turns lookups off even when both are present.
bool ModelTrackRows::looksUpCredits() const {
    return !parts_.sampleMode && parts_.attribution != nullptr && parts_.catalog != nullptr;
}

void ModelTrackRows::requestAttribution(const Track& track) {
    if (looksUpCredits()) parts_.attribution->request(track, *parts_.catalog);
}

void ModelTrackRows::loadAttribution(const Track& track) {
    // Unlike requestAttribution, which hands the song to the store directly, this runs the store's
    // load as a task on the executor.
    if (looksUpCredits()) async::spawn(parts_.executor, parts_.attribution->load(track, *parts_.catalog));
}

}  // namespace lorvane
