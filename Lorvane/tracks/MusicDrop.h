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

struct MusicDrop {
    // The songs a drop would add; none for an invalid payload or an entry that has gone. A list
    // of playlist entries resolves only while every one of them still exists.
    static std::optional<std::vector<Track>> resolvedTracks(const MusicDrag& drag, const QueueState& queue,
                                                            const std::vector<LocalPlaylist>& playlists);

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

    // A drop's data (none when loading failed) through decoding, the receiver and the logs:
    // "drag.drop.dataReceived", "drag.drop.mainEntered", then "drag.drop.applied", or
    // "drag.drop.decode.failure" / "drag.drop.apply.failure" with the failure message to `fail`.
    static void deliver(const std::optional<QByteArray>& data, const std::function<bool(const MusicDrag&)>& receive,
                        const std::function<void(const QString&)>& fail, const Log& log);
};

}  // namespace lorvane
