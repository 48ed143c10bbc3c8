// The playlist and pin edits: one read of the snapshot, one copy handed to the save, at most one
// save each.
#include "Lorvane/storage/Collections.h"

#include <algorithm>

#include "LorvaneCore/model/ManualOrder.h"
#include "LorvaneCore/model/PinList.h"
#include "LorvaneCore/model/PlaylistName.h"
#include "LorvaneCore/model/DiscoveryChoice.h"
#include "Lorvane/storage/CollectionsError.h"

namespace lorvane {

namespace {

// Each track gets its own random entry ID, so the same song added twice becomes two entries that
// can be moved or removed separately.
std::vector<QueueEntry> newEntries(const std::vector<Track>& tracks) {
    std::vector<QueueEntry> entries;
    entries.reserve(tracks.size());
    for (const Track& track : tracks) entries.push_back(QueueEntry{UUID::random(), track});
    return entries;
}

}  // namespace

// The references and the catalog pointer are kept but not owned, so what they name must outlive
// this object.
Collections::Collections(UserData& userData, CollectionsNavigation& navigation, SongSearchCatalog* catalog,
                         const WallClock& clock, ErrorSink& errors)
    : userData_(userData), navigation_(navigation), catalog_(catalog), clock_(clock), errors_(errors) {}

bool Collections::save(UserSnapshot snapshot, std::function<void()> undo) {
    return taken(userData_.saveSnapshot(std::move(snapshot), true), std::move(undo));
}

// A refusal answers false and drops `undo` unused, since nothing was published that would have to
// be taken back.
bool Collections::taken(const SaveResult& saved, std::function<void()> undo) {
    if (saved.wasRefused()) return false;
    // The undo closures hold a plain `this`, so the callback carries a weak pointer and checks it
    // before it calls them.
    saved.whenSettled([alive = std::weak_ptr<bool>(alive_), undo = std::move(undo)](bool durable) {
        // Moves and deletes pass no undo, and calling an empty std::function would throw.
        if (!durable && !alive.expired() && undo) undo();
    });
    // True here means queued; whether the commit lasts is known only when the callback above runs.
    return true;
}

// Undo runs some time after the edit, so the playlist is looked up again by ID instead of by a
// remembered index. After a failed create it is gone and its page is dropped; after a failed
// rename the page gets the stored name back.
void Collections::showStoredPlaylist(const UUID& playlistID) {
    if (const auto index = indexOf(playlistID)) {
        navigation_.refreshPlaylist(userData_.snapshot().playlists[*index]);
    } else {
        navigation_.forgetPlaylist(playlistID);
    }
}

// The index holds only for the snapshot it was read from; a later save may shift it.
std::optional<std::size_t> Collections::indexOf(const UUID& playlistID) const {
    const auto& playlists = userData_.snapshot().playlists;
    const auto found = std::find_if(playlists.begin(), playlists.end(),
                                    [&](const LocalPlaylist& playlist) { return playlist.id == playlistID; });
    if (found == playlists.end()) return std::nullopt;
    return static_cast<std::size_t>(found - playlists.begin());
}

bool Collections::createPlaylist(const std::string& name) {
    const auto validated = PlaylistName::validated(name);
    if (!validated) {
        errors_.presentError(std::make_exception_ptr(CollectionsError::invalidPlaylistName()));
        return false;
    }
    // One clock reading fills both dates, so they are equal in a new playlist.
    const Date now = clock_.now();
    LocalPlaylist playlist{UUID::random(), *validated, {}, now, now};
    UserSnapshot snapshot = userData_.snapshot();
    // Pushed as a copy because the ID is still needed for the undo and for opening the page.
    snapshot.playlists.push_back(playlist);
    if (!save(std::move(snapshot), [this, id = playlist.id] { showStoredPlaylist(id); })) return false;
    // Comes after the save is taken, so a refused create leaves navigation untouched.
    navigation_.openPlaylist(playlist.id);
    return true;
}

// The name is checked before the playlist is looked up: a bad name is reported even for an unknown
// ID, while an unknown ID with a good name just answers false.
bool Collections::renamePlaylist(const UUID& playlistID, const std::string& name) {
    const auto validated = PlaylistName::validated(name);
    if (!validated) {
        errors_.presentError(std::make_exception_ptr(CollectionsError::invalidPlaylistName()));
        return false;
    }
    const auto index = indexOf(playlistID);
    if (!index) return false;
    UserSnapshot snapshot = userData_.snapshot();
    LocalPlaylist& renamed = snapshot.playlists.edit()[*index];
    renamed.name = *validated;
    renamed.updatedAt = clock_.now();
    return save(std::move(snapshot), [this, playlistID] { showStoredPlaylist(playlistID); });
}

// The move is worked out against the published snapshot and goes through saveMove, not as a whole
// edited copy. One that would change nothing counts as success and makes no save.
bool Collections::movePlaylist(const UUID& playlistID, const std::optional<UUID>& before) {
    std::optional<HandMove> move = HandMove::ofPlaylist(userData_.snapshot(), playlistID, before);
    if (!move) return false;
    if (!move->movesAnything()) return true;
    // The sidebar lists the published playlists: the order put back needs no page of its own.
    return taken(userData_.saveMove(std::move(*move)), nullptr);
}

void Collections::deletePlaylist(const UUID& playlistID) {
    // An unknown ID ends here, before a copy or a save is made.
    if (!indexOf(playlistID)) return;
    UserSnapshot snapshot = userData_.snapshot();
    std::erase_if(snapshot.playlists.edit(), [&](const LocalPlaylist& playlist) { return playlist.id == playlistID; });
    // A refused delete brings the playlist back to the sidebar; its page, already left, stays left.
    if (save(std::move(snapshot), nullptr)) navigation_.forgetPlaylist(playlistID);
}

// `transform` works on the copy, so a refused save leaves the published playlist as it was. It
// should leave the ID alone, since the undo looks the playlist up by `playlistID`.
bool Collections::updatePlaylist(const UUID& playlistID, const std::function<void(LocalPlaylist&)>& transform) {
    const auto index = indexOf(playlistID);
    if (!index) return false;
    UserSnapshot snapshot = userData_.snapshot();
    LocalPlaylist& playlist = snapshot.playlists.edit()[*index];
    transform(playlist);
    // Set after `transform`, so it replaces any date written there.
    playlist.updatedAt = clock_.now();
    if (!save(std::move(snapshot), [this, playlistID] { showStoredPlaylist(playlistID); })) return false;
    // `playlist` referred into the snapshot that was moved away, so the page is given the
    // published one. The index still fits because the edit keeps the order of the playlists.
    navigation_.refreshPlaylist(userData_.snapshot().playlists[*index]);
    return true;
}

// All or nothing: an empty list, 501 tracks, or a single item that is not a song or has an empty
// ID refuses the whole batch.
bool Collections::addTracks(const std::vector<Track>& tracks, const UUID& playlistID) {
    if (tracks.empty() || tracks.size() > maximumAddedTracks) return false;
    const bool allSongs = std::all_of(tracks.begin(), tracks.end(), [](const Track& track) {
        return track.id.kind == ResourceKind::song && !track.id.rawValue.empty();
    });
    if (!allSongs) return false;
    const std::vector<QueueEntry> entries = newEntries(tracks);
    return updatePlaylist(playlistID, [&](LocalPlaylist& playlist) {
        playlist.entries.insert(playlist.entries.end(), entries.begin(), entries.end());
    });
}

bool Collections::insertTracks(const std::vector<Track>& tracks, const UUID& playlistID,
                               const std::optional<UUID>& beforeEntry) {
    const auto index = indexOf(playlistID);
    if (!index || tracks.empty()) return false;
    // The whole new entry list is computed from the published one; when there is no result,
    // nothing is saved.
    auto inserted =
        ManualOrder::insert(newEntries(tracks), beforeEntry, userData_.snapshot().playlists[*index].entries);
    if (!inserted) return false;
    return replaceEntries(std::move(*inserted), *index);
}

// `index` must come from the current snapshot with no save in between, as it is not checked again
// here.
bool Collections::replaceEntries(std::vector<QueueEntry> entries, std::size_t index) {
    UserSnapshot snapshot = userData_.snapshot();
    LocalPlaylist& playlist = snapshot.playlists.edit()[index];
    playlist.entries = std::move(entries);
    playlist.updatedAt = clock_.now();
    // Copied out before the save, because `playlist` refers into the snapshot about to be moved
    // and the undo needs the ID later.
    const UUID playlistID = playlist.id;
    if (!save(std::move(snapshot), [this, playlistID] { showStoredPlaylist(playlistID); })) return false;
    navigation_.refreshPlaylist(userData_.snapshot().playlists[index]);
    return true;
}

void Collections::removeEntry(const UUID& entryID, const UUID& playlistID) {
    const auto index = indexOf(playlistID);
    if (!index) return;
    const auto& entries = userData_.snapshot().playlists[*index].entries;
    // Without this check a missing entry would still cause a save and a new updatedAt.
    if (std::none_of(entries.begin(), entries.end(), [&](const QueueEntry& entry) { return entry.id == entryID; })) {
        return;
    }
    updatePlaylist(playlistID, [&](LocalPlaylist& playlist) {
        std::erase_if(playlist.entries, [&](const QueueEntry& entry) { return entry.id == entryID; });
    });
}

void Collections::moveEntry(const UUID& entryID, const UUID& playlistID, const std::optional<UUID>& before) {
    const auto index = indexOf(playlistID);
    if (!index) return;
    auto moved = ManualOrder::move(entryID, before, userData_.snapshot().playlists[*index].entries);
    if (!moved) return;
    replaceEntries(std::move(*moved), *index);
}

bool Collections::moveEntriesBefore(const std::vector<UUID>& entryIDs, const UUID& playlistID,
                                    const std::optional<UUID>& target) {
    const auto index = indexOf(playlistID);
    if (!index) return false;
    auto moved = ManualOrder::moveGroup(entryIDs, target, userData_.snapshot().playlists[*index].entries);
    if (!moved) return false;
    // Dropping a group on one of its own entries, such as B and C before C, changes nothing and
    // counts as success without a save. It is tested after moveGroup, so a group refused there
    // still answers false.
    if (target && std::find(entryIDs.begin(), entryIDs.end(), *target) != entryIDs.end()) return true;
    return replaceEntries(std::move(*moved), *index);
}

// The pin change and the discovery choice go into one snapshot, so they are saved or refused
// together.
void Collections::togglePin(const MusicResource& resource) {
    UserSnapshot snapshot = userData_.snapshot();
    if (PinList::isPinned(resource.id, snapshot.pins)) {
        snapshot.pins = PinList::unpin(resource.id, snapshot.pins);
    } else {
        snapshot.pins = PinList::pin(resource, clock_.now(), snapshot.pins);
    }
    // Read back from the new list, so the recorded choice matches what the list really holds after
    // the toggle.
    const bool pinned = PinList::isPinned(resource.id, snapshot.pins);
    if (const auto choice = DiscoveryChoice::artist(resource.id, pinned); choice.isValid()) {
        snapshot.discoveryChoices = DiscoveryChoice::appending(choice, snapshot.discoveryChoices);
    }
    // Worked out now because `retell` may run after the `resource` reference has ended.
    const bool artist = resource.id.kind == ResourceKind::artist;
    // The discoveries follow the stored pins: a refused pin is taken back and they look again.
    const auto retell = [this, artist] {
        if (artist) didChangeArtistPin();
    };
    // Runs once when the save is taken and again if the commit later fails; an immediate refusal
    // runs it not at all.
    if (save(std::move(snapshot), retell)) retell();
}

}  // namespace lorvane
