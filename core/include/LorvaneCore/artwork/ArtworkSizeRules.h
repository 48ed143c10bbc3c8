// The size rules of decoded artwork: the pixel sizes a request may ask for, the key a request is
// shared and cached under, the largest source picture that may be decoded, and the scaled size.
#pragma once

#include <cstdint>
#include <string>

#include "LorvaneCore/foundation/URL.h"

namespace lorvane {

struct ArtworkPixelDimensions {
    int width = 0;
    int height = 0;

    bool operator==(const ArtworkPixelDimensions&) const = default;
};

struct ArtworkSizeRules {
    static constexpr int smallestPixelSize = 32;
    static constexpr int largestPixelSize = 1024;
    // A source larger than this (4096 × 4096) is refused before it is decoded: a few kilobytes of
    // compressed data can announce a picture that would take gigabytes to hold.
    static constexpr std::int64_t largestSourcePixels = std::int64_t(4096) * 4096;

    // pixelSize raised to at least 32 and lowered to at most 1024.
    static int clampedPixelSize(int pixelSize);
    // The clamped size in decimal, ":", the URL's absolute string: two sizes that clamp alike
    // share one load and one cache entry.
    static std::string requestKey(int pixelSize, const URL& url);
    // True for a source with a positive width and height of at most largestSourcePixels pixels.
    static bool acceptsSource(ArtworkPixelDimensions source);
    // The source scaled so that its longer side is the clamped pixel size, never larger than the
    // source itself; the aspect ratio is kept and no side drops below one pixel.
    static ArtworkPixelDimensions scaledSize(ArtworkPixelDimensions source, int pixelSize);
};

}  // namespace lorvane
