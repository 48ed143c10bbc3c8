// Decoding with QImageReader at the scaled size, so a cover never exists at full size in memory
// when its format can decode smaller.
#include "Lorvane/artwork/ArtworkDecoder.h"

#include <QBuffer>
#include <QImageReader>

#include "LorvaneCore/artwork/ArtworkSizeRules.h"

namespace lorvane {

std::optional<QImage> ArtworkDecoder::decode(const std::string& bytes, int pixelSize) {
    QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize source = reader.size();  // read from the header alone
    const ArtworkPixelDimensions dimensions{source.width(), source.height()};
    if (!source.isValid() || !ArtworkSizeRules::acceptsSource(dimensions)) return std::nullopt;
    // Scaling happens before the orientation is applied; a rotation keeps the longer side's length.
    const ArtworkPixelDimensions scaled = ArtworkSizeRules::scaledSize(dimensions, pixelSize);
    if (scaled.width != source.width() || scaled.height != source.height()) {
        reader.setScaledSize(QSize(scaled.width, scaled.height));
    }
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return image;
}

}  // namespace lorvane
