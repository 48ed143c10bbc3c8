// Row selection of the open page.
#include "Lorvane/navigation/PageSelection.h"

#include <algorithm>

namespace lorvane {

namespace {

// The one place that decides how a row is identified. It must agree with rowIDs, which uses entry
// ids for playlist and occurrence pages and track ids elsewhere; otherwise a selected row would
// not be recognised.
TrackSelectionID rowOf(const Track& track, const std::optional<UUID>& occurrence) {
    return occurrence ? TrackSelectionID::occurrence(*occurrence) : TrackSelectionID::track(track.id);
}


}  // namespace

PageSelection::PageSelection(OpenPage& page, BrowseList& list, NavigationUserData& userData)
    : page_(page), list_(list), userData_(userData) {}

void PageSelection::setTrackSelection(TrackSelection selection) {
    if (trackSelection_ == selection) return;
    trackSelection_ = std::move(selection);
    emit trackSelectionChanged();
}

void PageSelection::setTrackSelectionContext(std::optional<std::string> context) {
    if (trackSelectionContext_ == context) return;
    trackSelectionContext_ = std::move(context);
    emit trackSelectionContextChanged();
}

void PageSelection::applyClick(const TrackSelectionID& row, TrackSelectionGesture gesture,
                               const std::vector<TrackSelectionID>& rows) {
    trackSelection_.apply(row, gesture, rows);
    emit trackSelectionChanged();
}

void PageSelection::enterScope() {
    std::string scope = page_.scope();
    // Re-entering the same page keeps its selection. On a different page the context moves on and
    // the old selection is emptied, so rows picked earlier can't act there.
    if (trackSelectionContext_ == scope) return;
    setTrackSelectionContext(std::move(scope));
    setTrackSelection(TrackSelection{});
}

bool PageSelection::contains(const Track& track, const std::optional<UUID>& occurrence) const {
    // A selection left over from another page isn't cleared here; it just counts as not selected
    // until enterScope replaces it.
    if (trackSelectionContext_ != page_.scope()) return false;
    return trackSelection_.selected.contains(rowOf(track, occurrence));
}

const LocalPlaylist* PageSelection::openLocalPlaylist() const {
    const auto& id = page_.currentPlaylistID();
    if (!id) return nullptr;
    const auto& playlists = userData_.snapshot().playlists;
    const auto found = std::find_if(playlists.begin(), playlists.end(),
                                    [&id](const LocalPlaylist& playlist) { return playlist.id == *id; });
    // The pointer leads into the user data's playlist list, so use it at once and don't keep it
    // across a change to that data.
    return found == playlists.end() ? nullptr : &*found;
}

std::vector<TrackSelectionID> PageSelection::rowIDs() {
    std::vector<TrackSelectionID> rows;
    // The sources are tried in a fixed order: an open local playlist, then an occurrence page,
    // then plain tracks. The first two list a repeated song once per entry, each with its own id.
    if (const LocalPlaylist* playlist = openLocalPlaylist()) {
        for (const QueueEntry& entry : playlist->entries) rows.push_back(TrackSelectionID::occurrence(entry.id));
        return rows;
    }
    if (list_.trackOccurrencePage()) {
        for (const QueueEntry& entry : list_.trackOccurrences()) rows.push_back(TrackSelectionID::occurrence(entry.id));
        return rows;
    }
    const BrowseTrackList tracks = page_.isHome() ? BrowseTrackList(list_.home().tracks) : list_.tracks();
    for (const Track& track : tracks) rows.push_back(TrackSelectionID::track(track.id));
    return rows;
}

void PageSelection::prune(const std::vector<TrackSelectionID>& rows) {
    // Runs the present selection through setSelected again with the rows given, and signals
    // without comparing old and new.
    trackSelection_.setSelected(trackSelection_.selected, rows);
    emit trackSelectionChanged();
}

MusicDrag PageSelection::dragPayload(const Track& track, const std::optional<UUID>& occurrence,
                                     const std::optional<std::vector<TrackSelectionID>>& rowOrder) {
    // Must come first: it drops a selection made on another page, which would otherwise be dragged
    // along with this row.
    enterScope();
    const TrackSelectionID dragged = rowOf(track, occurrence);
    const std::vector<TrackSelectionID> rows = rowOrder ? *rowOrder : rowIDs();
    // The change is made on a copy so that setTrackSelection can compare it with the stored value
    // and signal only when they differ.
    TrackSelection copy = trackSelection_;
    const std::vector<TrackSelectionID> selectedRows = copy.ensureSelected(dragged, rows);
    setTrackSelection(std::move(copy));
    const std::unordered_set<TrackSelectionID> chosen(selectedRows.begin(), selectedRows.end());

    // A payload without items would be refused by every drop target: the dragged row goes alone.
    if (page_.currentPlaylistID() && occurrence) {
        std::vector<UUID> ids;
        for (const TrackSelectionID& row : selectedRows) {
            // Rows identified by track carry no entry id and are skipped. If none is left, the
            // dragged occurrence is used, so the list is never empty.
            if (const auto* id = std::get_if<UUID>(&row.payload())) ids.push_back(*id);
        }
        if (ids.empty()) ids.push_back(*occurrence);
        return MusicDrag::playlistEntries(std::move(ids), *page_.currentPlaylistID());
    }
    if (list_.trackOccurrencePage() && occurrence) {
        std::vector<Track> songs;
        // Walking the page instead of the selection puts the songs in page order, and a song
        // selected in two rows is carried twice.
        for (const QueueEntry& entry : list_.trackOccurrences()) {
            if (chosen.contains(TrackSelectionID::occurrence(entry.id))) songs.push_back(entry.track);
        }
        if (songs.empty()) return MusicDrag::track(track);
        return MusicDrag::tracks(std::move(songs));
    }
    const BrowseTrackList listed = page_.isHome() ? BrowseTrackList(list_.home().tracks) : list_.tracks();
    std::vector<Track> songs;
    for (const Track& song : listed) {
        if (chosen.contains(TrackSelectionID::track(song.id))) songs.push_back(song);
    }
    if (songs.empty()) return MusicDrag::track(track);
    return MusicDrag::tracks(std::move(songs));
}

bool PageSelection::checkpointApplies(const TrackSelectionCheckpoint& checkpoint) const {
    // Two things must hold: the checkpoint's page is still open, and the current selection belongs
    // to that page. If either fails, a gesture begun on an earlier page changes nothing.
    return checkpoint.scope == page_.scope() && trackSelectionContext_ == checkpoint.scope;
}

void PageSelection::applyMarquee(const std::unordered_set<TrackSelectionID>& hits,
                                 const std::vector<TrackSelectionID>& rows, const TrackSelectionCheckpoint& checkpoint) {
    if (!checkpointApplies(checkpoint)) return;
    TrackSelection copy = trackSelection_;
    // The hits replace the selection as it is now; they are not merged with the one saved in the
    // checkpoint.
    copy.setSelected(hits, rows);
    setTrackSelection(std::move(copy));
}

void PageSelection::restoreCheckpoint(const TrackSelectionCheckpoint& checkpoint) {
    if (!checkpointApplies(checkpoint)) return;
    setTrackSelection(checkpoint.selection);
}

}  // namespace lorvane
