// The local playlist page's rules: filter, window, counts and the move targets.
#include "Lorvane/pages/LocalPlaylistPageState.h"

#include <QLocale>

#include <algorithm>

#include "Lorvane/views/Localized.h"
#include "LorvaneCore/foundation/Text.h"

namespace lorvane {

// Turns a playlist, a typed filter and a row limit into plain values for the page to show. The
// filter pass runs first and yields offsets, then the window is cut from those, while the entry
// count and play gate come from the whole playlist. The move targets are worked out separately,
// from whole-playlist offsets.
std::vector<std::size_t> LocalPlaylistPageState::filteredOffsets(const LocalPlaylist& playlist,
                                                                 const std::string& filter) {
    std::vector<std::size_t> offsets;
    // Without a filter every entry is kept, so the final size is known up front.
    offsets.reserve(filter.empty() ? playlist.entries.size() : 0);
    for (std::size_t i = 0; i < playlist.entries.size(); ++i) {
        const Track& track = playlist.entries[i].track;
        if (filter.empty() || text::localizedStandardContains(track.title, filter) ||
            text::localizedStandardContains(track.artist, filter)) {
            offsets.push_back(i);
        }
    }
    return offsets;
}

LocalPlaylistPageState LocalPlaylistPageState::of(const Inputs& inputs) {
    return of(inputs, filteredOffsets(inputs.playlist, inputs.filter));
}

LocalPlaylistPageState LocalPlaylistPageState::of(const Inputs& inputs, std::vector<std::size_t> filtered) {
    LocalPlaylistPageState state;
    state.entryCount = inputs.playlist.entries.size();
    state.filtered = std::move(filtered);
    // Clamped before the cast: a limit of -1 would otherwise become a huge unsigned number and
    // show every row.
    const auto limit = std::size_t(std::max<std::int64_t>(inputs.limit, 0));
    state.windowCount = std::min(limit, state.filtered.size());
    state.playEnabled = state.entryCount > 0 && inputs.canPlay && !inputs.isPreparing;
    state.showsEmptyState = state.entryCount == 0;
    state.showsSongs = state.entryCount > 0;
    // With a limit of 50, 50 matches show no button and 51 do.
    state.showsLoadMore = limit < state.filtered.size();
    state.countLine = counted(std::int64_t(state.entryCount), "Local playlist · %lld song", "Local playlist · %lld songs");
    return state;
}

LocalPlaylistPageState::MoveTarget LocalPlaylistPageState::moveUpTarget(const LocalPlaylist& playlist,
                                                                        std::size_t offset) {
    if (offset < 1 || offset >= playlist.entries.size()) return std::nullopt;
    return std::optional(playlist.entries[offset - 1].id);
}

LocalPlaylistPageState::MoveTarget LocalPlaylistPageState::moveDownTarget(const LocalPlaylist& playlist,
                                                                          std::size_t offset) {
    if (offset + 1 >= playlist.entries.size()) return std::nullopt;
    if (offset + 2 < playlist.entries.size()) return std::optional(playlist.entries[offset + 2].id);
    // The outer optional is set and the inner one empty, which means "to the end"; a plain nullopt
    // would say the move is impossible. With four entries, offset 1 goes before entry 3, offset 2
    // lands here, and offset 3 was refused above.
    return std::optional<std::optional<UUID>>(std::optional<UUID>());
}

}  // namespace lorvane
