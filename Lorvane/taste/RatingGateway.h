// Writes one rating change to Apple Music, or fails.
#pragma once

#include "LorvaneAsync/Task.h"
#include "LorvaneCore/model/RatingMutation.h"

namespace lorvane {

class RatingGateway {
public:
    virtual ~RatingGateway() = default;
    virtual async::Task<void> send(RatingMutation mutation) = 0;
};

}  // namespace lorvane
