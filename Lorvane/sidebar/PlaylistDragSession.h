// The playlist drag in flight, if any: which local playlist is being dragged and the token of the
// drag that said so. A drop of a playlist counts only while a drag is live and names the same
// playlist, so data from elsewhere or from an earlier drag moves nothing.
#pragma once

#include <QObject>

#include <optional>

#include "LorvaneCore/foundation/UUID.h"

namespace lorvane {

class PlaylistDragSession final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const std::optional<UUID>& playlistID() const { return playlistID_; }
    const std::optional<UUID>& token() const { return token_; }

    // A fresh token for this drag.
    UUID begin(const UUID& playlistID);
    // Ends the drag only when it is still the one with this token: the end of an older drag never
    // clears a newer one.
    void finish(const UUID& token);

signals:
    void playlistIDChanged();

private:
    std::optional<UUID> playlistID_;
    std::optional<UUID> token_;
};

}  // namespace lorvane
