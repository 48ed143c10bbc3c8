// The user's opinion of a song: none, liked or disliked.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "LorvaneCore/foundation/RawValue.h"

namespace lorvane {

// `neutral` is also the state after a like or dislike is taken back; a disliked song stays out
// of automatic playback.
enum class TrackAffinity { neutral, liked, disliked };

template <>
struct RawValues<TrackAffinity> {
    static constexpr std::string_view typeName = "TrackAffinity";
    static constexpr std::array cases{
        std::pair{TrackAffinity::neutral, std::string_view("neutral")},
        std::pair{TrackAffinity::liked, std::string_view("liked")},
        std::pair{TrackAffinity::disliked, std::string_view("disliked")},
    };
};

}  // namespace lorvane
