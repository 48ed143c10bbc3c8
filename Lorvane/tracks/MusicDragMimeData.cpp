// Lazy writing of a music drag's envelope.
#include "Lorvane/tracks/MusicDragMimeData.h"

#include "Lorvane/tracks/MusicDragEnvelope.h"

namespace lorvane {

// Offers a music drag under a single MIME type: retrieveData encodes the stored payload afresh at
// each read and answers a request for another type with an invalid QVariant.
MusicDragMimeData::MusicDragMimeData(MusicDrag drag, Log log, ArtworkTrust trust)
    : drag_(std::move(drag)), log_(std::move(log)), trust_(std::move(trust)) {}

QStringList MusicDragMimeData::formats() const { return {MusicDragEnvelope::mimeType()}; }

bool MusicDragMimeData::hasFormat(const QString& mimeType) const { return mimeType == MusicDragEnvelope::mimeType(); }

QVariant MusicDragMimeData::retrieveData(const QString& mimeType, QMetaType) const {
    if (mimeType != MusicDragEnvelope::mimeType()) return {};
    try {
        return MusicDragEnvelope::encode(drag_, trust_);
    } catch (const std::exception&) {
        // The caller is Qt's mime reading, so an encoding failure ends here as a log entry and no
        // data.
        log_.notice("drag.provider.export.failure");
        return {};
    }
}

}  // namespace lorvane
