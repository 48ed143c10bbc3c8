// Dropped music: the songs a payload stands for, the two ways to apply it (to the queue, to a
// local playlist), and the drop itself with its log sequence and its one failure message.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "Lorvane/tracks/MusicDropModels.h"
#include "LorvaneCore/foundation/Log.h"
#include "LorvaneCore/navigation/MusicDrag.h"

namespace lorvane {

// The names a delivery logs: a song drop target's, or a sidebar playlist row's, which has
// one name for both failures.
struct MusicDropEvents {
    const char* dataReceived = "drag.drop.dataReceived";
    const char* mainEntered = "drag.drop.mainEntered";
    const char* applied = "drag.drop.applied";
    const char* decodeFailure = "drag.drop.decode.failure";
    const char* applyFailure = "drag.drop.apply.failure";
};

struct MusicDrop {
    // The songs a drop would add; none for an invalid payload or an entry that has gone. A list
    // of playlist entries resolves only while every one of them still exists.
    static std::optional<std::vector<Track>> resolvedTracks(const MusicDrag& drag, const QueueState& queue,
                                                            const std::vector<LocalPlaylist>& playlists,
                                                            const ArtworkTrust& trust = {});

    // A queue entry moves (only an upcoming one); anything else adds its songs before `before`.
    static bool applyToQueue(const MusicDrag& drag, const std::optional<UUID>& before, MusicDropModels& models);
    // Entries of this playlist move; everything else is copied in as new entries.
    static bool applyToPlaylist(const MusicDrag& drag, const UUID& playlistID, const std::optional<UUID>& before,
                                MusicDropModels& models);

    // The message of every failed drop.
    static QString failureMessage();

    // Whether a drop offers exactly one item of the music type (mime formats of the drop).
    // Refusals are logged; nothing is shown.
    static bool negotiate(const QStringList& formats, int itemCount, const Log& log);
    // A drag of music as its source saw it end: one that no place took (let go where nothing
    // takes music, or called off) is refused, and writes that once.
    static void dragEnded(Qt::DropAction result, const Log& log);

    static constexpr MusicDropEvents playlistRowEvents{.dataReceived = "music.drop.dataReceived",
                                              .mainEntered = "music.drop.mainEntered",
                                              .applied = "music.drop.applied",
                                              .decodeFailure = "music.drop.rejected",
                                              .applyFailure = "music.drop.rejected"};

    // A drop's data (none when loading failed) through decoding, the receiver and the logs: data
    // received, main entered, then applied, or a failure with the failure message to `fail`.
    // The songs' covers are checked against `trust`, the program's artwork host.
    static void deliver(const std::optional<QByteArray>& data, const std::function<bool(const MusicDrag&)>& receive,
                        const std::function<void(const QString&)>& fail, const Log& log,
                        const MusicDropEvents& events = MusicDropEvents{}, const ArtworkTrust& trust = {});
};

}  // namespace lorvane
