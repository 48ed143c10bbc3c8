// One row of the sidebar's list as plain values: what kind of row it is, where its data stands in
// the model's own list (never a copy of it), and the texts and flags it is drawn with.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "LorvaneCore/navigation/SidebarActivitySelection.h"

namespace lorvane {

struct SidebarItem {
    enum class Kind {
        groupHeading,      // "Lorvane playlists" or "Apple Music playlists" with its count
        note,              // a muted line: the empty notes, "No results in this category"
        localPlaylist,     // index: position in the snapshot's playlists
        importedPlaylist,  // index: position in the snapshot's library resources
        moveToEnd,         // the drop zone after the last local playlist
        loadMore,
        dayHeader,         // a day of the history
        track,             // a song row; index: position in its source
        footer,            // the continuation footer under the queue
        stationHeader,
        stationTail,
    };
    // Where a song row's song stands.
    enum class Source { queue, history, preference, station };

    Kind kind = Kind::note;
    std::size_t index = 0;
    QString text{};
    std::int64_t count = 0;
    Source source = Source::queue;
    // Song rows: their identity in the list's selection; the queue rows' position among the
    // upcoming entries is `index`.
    std::optional<SidebarActivitySelection> selection{};
    // Song rows of the resting tab: the end of the rest.
    QString metadata{};
    // The note under the queue takes drops; the history's and the song tabs' do not.
    bool acceptsMusic = false;
    // Notes: the space above and below the text.
    int verticalPadding = 0;

    bool operator==(const SidebarItem&) const = default;
};

}  // namespace lorvane
