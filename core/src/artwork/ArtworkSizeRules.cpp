// The size rules of decoded artwork.
#include "LorvaneCore/artwork/ArtworkSizeRules.h"

#include <algorithm>

namespace lorvane {

// Keeps requested artwork sizes between the smallest and largest pixel size, turns down sources
// that are empty or have too many pixels, and works out the size to scale to. requestKey and
// scaledSize both clamp the request first, so sizes beyond the same bound share one key and one
// result.
int ArtworkSizeRules::clampedPixelSize(int pixelSize) {
    return std::clamp(pixelSize, smallestPixelSize, largestPixelSize);
}

std::string ArtworkSizeRules::requestKey(int pixelSize, const URL& url) {
    return std::to_string(clampedPixelSize(pixelSize)) + ":" + url.absoluteString();
}

bool ArtworkSizeRules::acceptsSource(ArtworkPixelDimensions source) {
    if (source.width <= 0 || source.height <= 0) return false;
    // Widening one side first makes the product 64-bit; 50000 × 50000 would not fit a 32-bit int.
    return std::int64_t(source.width) * source.height <= largestSourcePixels;
}

ArtworkPixelDimensions ArtworkSizeRules::scaledSize(ArtworkPixelDimensions source, int pixelSize) {
    if (source.width <= 0 || source.height <= 0) return {};
    const std::int64_t longer = std::max(source.width, source.height);
    // The longer side caps the target, so a small source is not enlarged: 100 × 50 at 240 stays
    // 100 × 50.
    const std::int64_t target = std::min<std::int64_t>(clampedPixelSize(pixelSize), longer);
    // Rounded to the nearest pixel, so a 1200 × 900 source at 240 gives 240 × 180.
    auto scale = [&](std::int64_t side) {
        // The minimum of 1 keeps a thin side from vanishing: for 2000 × 1 at 240 the short side
        // comes to 1240 / 2000, which is 0, and is raised to 1.
        return int(std::max<std::int64_t>(1, (side * target + longer / 2) / longer));
    };
    return {scale(source.width), scale(source.height)};
}

}  // namespace lorvane
