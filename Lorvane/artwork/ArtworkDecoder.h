// ArtworkDecoder: a picture's bytes to a thumbnail of the asked size, its orientation applied,
// the source's size checked before any pixel is decoded. Safe on any thread.
#pragma once

#include <optional>
#include <string>

#include <QImage>

namespace lorvane {

struct ArtworkDecoder {
    // QImageReader's own allocation bound (in MiB) for the whole process, a second guard behind
    // the size rules for formats that cannot decode at a reduced size.
    static constexpr int allocationLimitMiB = 128;

    // None for data that is no picture, a source outside the size rules, or a failed decode.
    static std::optional<QImage> decode(const std::string& bytes, int pixelSize);
};

}  // namespace lorvane
