// The playlists tab's filter, steps and keyboard order.
#include "LorvaneCore/navigation/SidebarPlaylistRules.h"

#include <algorithm>

#include "LorvaneCore/foundation/Text.h"

namespace lorvane {

// An empty filter lets every name through without a text search.
bool SidebarPlaylistRules::passes(std::string_view name, std::string_view filter) {
    return filter.empty() || text::localizedStandardContains(name, filter);
}

// Returns positions in `playlists`, in list order, and not copies. They hold only as long as that
// list is unchanged.
std::vector<std::size_t> SidebarPlaylistRules::filteredPlaylists(const std::vector<LocalPlaylist>& playlists,
                                                                 std::string_view filter) {
    std::vector<std::size_t> kept;
    kept.reserve(playlists.size());
    for (std::size_t i = 0; i < playlists.size(); ++i) {
        if (passes(playlists[i].name, filter)) kept.push_back(i);
    }
    return kept;
}

// Positions in `resources` of the playlists among them; other kinds are passed over before their
// title is compared.
std::vector<std::size_t> SidebarPlaylistRules::importedPlaylists(const std::vector<MusicResource>& resources,
                                                                 std::string_view filter) {
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < resources.size(); ++i) {
        if (resources[i].id.kind == ResourceKind::playlist && passes(resources[i].title, filter)) kept.push_back(i);
    }
    return kept;
}

// Describes a step of one place as the moved id and the id it goes in front of, with no second id
// meaning the end. In A, B, C, D, moving B up gives {B, A}, moving B down gives {B, D} and moving
// C down gives {C, none}. An unknown id, or a step past either end, gives no move.
std::optional<SidebarPlaylistRules::Move> SidebarPlaylistRules::stepPlaylist(const std::vector<LocalPlaylist>& playlists,
                                                                           const UUID& id, int offset) {
    const auto found = std::find_if(playlists.begin(), playlists.end(),
                                    [&](const LocalPlaylist& playlist) { return playlist.id == id; });
    if (found == playlists.end()) return std::nullopt;
    const std::size_t i = std::size_t(found - playlists.begin());
    // Only the sign of `offset` counts: -3 also moves up by one place, and 0 moves nothing.
    if (offset < 0 && i > 0) return Move{id, playlists[i - 1].id};
    if (offset >= 1 && i + 1 < playlists.size()) {
        // The target is two places on because the list still holds the moved playlist: going in
        // front of `i + 1` would leave it where it is.
        if (i + 2 >= playlists.size()) return Move{id, std::nullopt};
        return Move{id, playlists[i + 2].id};
    }
    return std::nullopt;
}

// Local playlists come first, then the imported ones up to the limit. `filtered` and `imported`
// are used as indexes without a range check, so they must have been made from these same two
// lists.
std::vector<SidebarPlaylistFocus> SidebarPlaylistRules::focusOrder(const std::vector<LocalPlaylist>& playlists,
                                                                   const std::vector<std::size_t>& filtered,
                                                                   const std::vector<MusicResource>& resources,
                                                                   const std::vector<std::size_t>& imported,
                                                                   std::size_t importedLimit) {
    std::vector<SidebarPlaylistFocus> order;
    for (std::size_t i : filtered) order.push_back(SidebarPlaylistFocus::local(playlists[i].id));
    const std::size_t listed = std::min(importedLimit, imported.size());
    for (std::size_t k = 0; k < listed; ++k) {
        order.push_back(SidebarPlaylistFocus::imported(resources[imported[k]].id));
    }
    return order;
}

// Focus does not wrap: stepping past either end, or from an item that is not in the order, gives
// nothing.
std::optional<SidebarPlaylistFocus> SidebarPlaylistRules::moveFocus(const std::vector<SidebarPlaylistFocus>& order,
                                                                    const SidebarPlaylistFocus& from, bool backward) {
    const auto found = std::find(order.begin(), order.end(), from);
    if (found == order.end()) return std::nullopt;
    // Kept signed so that stepping back from the first item gives -1, which the next test rejects;
    // an unsigned value would wrap round.
    const std::ptrdiff_t target = (found - order.begin()) + (backward ? -1 : 1);
    if (target < 0 || target >= std::ptrdiff_t(order.size())) return std::nullopt;
    return order[std::size_t(target)];
}

}  // namespace lorvane
