// Start and end of a playlist drag.
#include "Lorvane/sidebar/PlaylistDragSession.h"

namespace lorvane {

// Pairs the dragged playlist with a fresh token. Dragging the same playlist again replaces the
// token without a signal, so an older drag's finish() finds a mismatch and returns.
UUID PlaylistDragSession::begin(const UUID& playlistID) {
    const UUID token = UUID::random();
    token_ = token;
    if (playlistID_ != playlistID) {
        playlistID_ = playlistID;
        emit playlistIDChanged();
    }
    return token;
}

void PlaylistDragSession::finish(const UUID& token) {
    if (token_ != token) return;
    token_.reset();
    if (playlistID_) {
        playlistID_.reset();
        emit playlistIDChanged();
    }
}

}  // namespace lorvane
