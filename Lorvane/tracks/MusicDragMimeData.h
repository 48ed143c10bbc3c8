// The data of a music drag: offers the music type and writes the envelope only when a receiver
// reads it, from a copy of the payload taken when the drag started.
#pragma once

#include <QMimeData>

#include "LorvaneCore/artwork/ArtworkTrust.h"
#include "LorvaneCore/foundation/Log.h"
#include "LorvaneCore/navigation/MusicDrag.h"

namespace lorvane {

class MusicDragMimeData final : public QMimeData {
    Q_OBJECT

public:
    // `trust`: the artwork host the program trusts, which the songs' covers are checked against.
    MusicDragMimeData(MusicDrag drag, Log log, ArtworkTrust trust = {});

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;
    const MusicDrag& drag() const { return drag_; }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    MusicDrag drag_;
    Log log_;
    ArtworkTrust trust_;
};

}  // namespace lorvane
