// What a local playlist page shows for the stored playlist, its filter and the shared row limit:
// the entries the filter keeps (by their place in the whole playlist), the window of rows, the
// counts, which blocks show and what Play, Shuffle and the row moves may do. Moves address the
// whole playlist, so a filtered row can step over an entry the filter hides.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/LocalPlaylist.h"

namespace lorvane {

struct LocalPlaylistPageState {
    struct Inputs {
        const LocalPlaylist& playlist;
        // As typed: only a text of no characters is empty.
        const std::string& filter;
        std::int64_t limit = 50;
        bool canPlay = false;
        bool isPreparing = false;
    };

    // Offsets into the whole playlist of the entries the filter keeps, in playlist order.
    std::vector<std::size_t> filtered{};
    std::size_t entryCount = 0;
    // Rows shown: the first `limit` filtered entries.
    std::size_t windowCount = 0;
    bool playEnabled = false;
    bool showsEmptyState = false;
    bool showsSongs = false;
    bool showsLoadMore = false;
    QString countLine{};

    static LocalPlaylistPageState of(const Inputs& inputs);
    // The entries the filter keeps: title or artist contains it, case and accents aside; the album
    // is not matched.
    static std::vector<std::size_t> filteredOffsets(const LocalPlaylist& playlist, const std::string& filter);
    // The same derivation with the filtered list already known (it is kept while only the limit
    // or the play gate change).
    static LocalPlaylistPageState of(const Inputs& inputs, std::vector<std::size_t> filtered);

    // The "before" of a move of the entry at `offset` of the whole playlist: none when the move
    // is not possible, else the entry to stand before (none inside: to the end).
    using MoveTarget = std::optional<std::optional<UUID>>;
    static MoveTarget moveUpTarget(const LocalPlaylist& playlist, std::size_t offset);
    static MoveTarget moveDownTarget(const LocalPlaylist& playlist, std::size_t offset);
};

}  // namespace lorvane
