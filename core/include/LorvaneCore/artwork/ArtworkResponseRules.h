// What an artwork download accepts of the server's answer: status 200 only, an image MIME type,
// and at most 8 MiB, announced or counted while the bytes stream in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lorvane {

struct ArtworkResponseRules {
    static constexpr std::int64_t maximumBytes = 8 * 1024 * 1024;

    // Only 200: a 304 or another 2xx answer carries no picture the download can use.
    static bool acceptsStatus(int status);
    // An unannounced length passes; the streamed bytes are counted instead.
    static bool acceptsDeclaredLength(std::optional<std::int64_t> length);
    // The type must begin with "image/" exactly (case-sensitive, so "Image/png" fails).
    static bool acceptsMimeType(std::optional<std::string_view> mimeType);
    // A body of exactly maximumBytes is accepted; one byte more is not.
    static bool acceptsBodySize(std::int64_t collected);
};

}  // namespace lorvane
