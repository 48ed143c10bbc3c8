// The moves by hand: the reordered list and the name of what moved, from one call.
#include "LorvaneCore/storage/HandMove.h"

#include "LorvaneCore/model/ManualOrder.h"
#include "LorvaneCore/storage/UserCloudIdentity.h"

namespace lorvane {

std::optional<HandMove> HandMove::ofPlaylist(UserSnapshot from, const UUID& playlistID, const std::optional<UUID>& beforeID) {
    auto reordered = ManualOrder::move(playlistID, beforeID, from.playlists.items());
    if (!reordered) return std::nullopt;
    if (*reordered == from.playlists.items()) return HandMove(std::move(from), {});
    from.playlists = std::move(*reordered);
    return HandMove(std::move(from), {UserCloudIdentity::playlist(playlistID)});
}

}  // namespace lorvane
