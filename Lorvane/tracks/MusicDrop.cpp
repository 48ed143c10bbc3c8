// Resolving and applying dropped music, and the drop's steps.
#include "Lorvane/tracks/MusicDrop.h"

#include <QStringList>

#include <algorithm>

#include "Lorvane/tracks/MusicDragEnvelope.h"
#include "Lorvane/views/Localized.h"
#include "LorvaneCore/foundation/Overloaded.h"

namespace lorvane {

namespace {

// Turns a dropped payload into an edit of the queue or of a local playlist. deliver decodes the
// bytes and hands the drag to a receiver, for which applyToQueue and applyToPlaylist do the work;
// the receiver's answer decides what is logged and whether the failure message goes out. Both
// apply methods first look for entries that already belong to the destination and move them, and
// send the rest through resolvedTracks, which copies the songs out. The two find helpers return
// pointers into the vector they are given, so a result holds only while that vector lives
// unchanged.
const LocalPlaylist* findPlaylist(const std::vector<LocalPlaylist>& playlists, const UUID& id) {
    const auto found = std::ranges::find(playlists, id, &LocalPlaylist::id);
    return found == playlists.end() ? nullptr : &*found;
}

const QueueEntry* findEntry(const std::vector<QueueEntry>& entries, const UUID& id) {
    const auto found = std::ranges::find(entries, id, &QueueEntry::id);
    return found == entries.end() ? nullptr : &*found;
}

}  // namespace

// Only a validation refusal becomes nullopt; another exception passes on to the caller. Payloads
// that carry songs give them back as they are, while references are looked up by id in the state
// passed in, so an entry removed since the drag began yields nullopt.
std::optional<std::vector<Track>> MusicDrop::resolvedTracks(const MusicDrag& drag, const QueueState& queue,
                                                            const std::vector<LocalPlaylist>& playlists,
                                                            const ArtworkTrust& trust) {
    try {
        MusicDragEnvelope::validate(drag, trust);
    } catch (const MusicDragTransferError&) {
        return std::nullopt;
    }
    using Result = std::optional<std::vector<Track>>;
    return std::visit(
        Overloaded{
            [](const MusicDrag::OneTrack& one) -> Result { return std::vector<Track>{one.track}; },
            [](const MusicDrag::Tracks& many) -> Result { return many.tracks; },
            [&](const MusicDrag::QueueEntryRef& ref) -> Result {
                const QueueEntry* entry = findEntry(queue.entries, ref.entryID);
                if (!entry) return std::nullopt;
                return std::vector<Track>{entry->track};
            },
            [&](const MusicDrag::PlaylistEntry& ref) -> Result {
                const LocalPlaylist* playlist = findPlaylist(playlists, ref.playlistID);
                // A missing playlist leaves the entry null as well, so the one check below covers
                // both losses.
                const QueueEntry* entry = playlist ? findEntry(playlist->entries, ref.entryID) : nullptr;
                if (!entry) return std::nullopt;
                return std::vector<Track>{entry->track};
            },
            [&](const MusicDrag::PlaylistEntries& refs) -> Result {
                const LocalPlaylist* playlist = findPlaylist(playlists, refs.playlistID);
                if (!playlist) return std::nullopt;
                std::vector<Track> tracks;
                tracks.reserve(refs.entryIDs.size());
                for (const UUID& id : refs.entryIDs) {
                    // All or nothing: a drop never adds part of what was dragged.
                    const QueueEntry* entry = findEntry(playlist->entries, id);
                    // With three ids of which the second is gone, the first song is already in the
                    // list, but this return discards it.
                    if (!entry) return std::nullopt;
                    tracks.push_back(entry->track);
                }
                return tracks;
            },
        },
        drag.payload);
}

// For a queue entry, true means that the move was handed to the models: moveQueueEntry returns
// nothing that could be checked.
bool MusicDrop::applyToQueue(const MusicDrag& drag, const std::optional<UUID>& before, MusicDropModels& models) {
    if (const auto* ref = std::get_if<MusicDrag::QueueEntryRef>(&drag.payload)) {
        // The current entry and those already played stay where they are.
        const auto upcoming = models.queue().upcomingEntries();
        if (!findEntry(upcoming, ref->entryID)) return false;
        models.moveQueueEntry(ref->entryID, before);
        return true;
    }
    auto tracks = resolvedTracks(drag, models.queue(), models.playlists(), models.artworkTrust());
    if (!tracks) return false;
    models.addToQueue(std::move(*tracks), before);
    return true;
}

// The destination is looked up before the payload is examined, so an unknown playlist refuses
// every kind of drag. Entries of another playlist fail the id comparisons and fall through to be
// copied as songs.
bool MusicDrop::applyToPlaylist(const MusicDrag& drag, const UUID& playlistID, const std::optional<UUID>& before,
                                MusicDropModels& models) {
    const LocalPlaylist* playlist = findPlaylist(models.playlists(), playlistID);
    if (!playlist) return false;
    if (const auto* refs = std::get_if<MusicDrag::PlaylistEntries>(&drag.payload);
        refs && refs->playlistID == playlistID) {
        return models.moveEntriesBefore(refs->entryIDs, playlistID, before);
    }
    if (const auto* ref = std::get_if<MusicDrag::PlaylistEntry>(&drag.payload); ref && ref->playlistID == playlistID) {
        // moveEntry returns nothing, so both ids are checked before the call; moveEntriesBefore
        // above reports its own result.
        if (!findEntry(playlist->entries, ref->entryID)) return false;
        // A target that is not in the playlist moves nothing; saying "applied" would hide that.
        if (before && !findEntry(playlist->entries, *before)) return false;
        models.moveEntry(ref->entryID, playlistID, before);
        return true;
    }
    const auto tracks = resolvedTracks(drag, models.queue(), models.playlists(), models.artworkTrust());
    if (!tracks) return false;
    return models.insertTracks(*tracks, playlistID, before);
}

QString MusicDrop::failureMessage() { return tr("This music item could not be dropped. Try again."); }

// The count is tested as well as the type: a drop of 0 or 2 items is refused even when it offers
// music.
bool MusicDrop::negotiate(const QStringList& formats, int itemCount, const Log& log) {
    if (itemCount == 1 && formats.contains(MusicDragEnvelope::mimeType())) return true;
    log.notice("drag.drop.negotiation.rejected");
    return false;
}

void MusicDrop::dragEnded(Qt::DropAction result, const Log& log) {
    // A place that refused the music never sees it let go: only the source learns of the end.
    if (result == Qt::IgnoreAction) log.notice("drag.drop.negotiation.rejected");
}

// Missing data skips decoding and ends as a decode failure, with the first two events still
// logged. receive runs outside the try, so an exception it throws reaches the caller with no
// outcome logged. It must be callable once decoding succeeds, and fail on either failure, because
// calling an empty std::function throws.
void MusicDrop::deliver(const std::optional<QByteArray>& data, const std::function<bool(const MusicDrag&)>& receive,
                        const std::function<void(const QString&)>& fail, const Log& log, const MusicDropEvents& events,
                        const ArtworkTrust& trust) {
    log.notice(events.dataReceived);
    std::optional<MusicDrag> drag;
    if (data) {
        try {
            drag = MusicDragEnvelope::decode(*data, trust);
        } catch (const std::exception&) {
            // Any refusal or JSON error: the data is not a drop we can read.
        }
    }
    log.notice(events.mainEntered);
    if (!drag) {
        log.notice(events.decodeFailure);
    } else if (receive(*drag)) {
        log.notice(events.applied);
        return;
    } else {
        log.notice(events.applyFailure);
    }
    fail(failureMessage());
}

}  // namespace lorvane
