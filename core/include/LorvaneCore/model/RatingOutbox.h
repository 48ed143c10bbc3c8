// The outbox of pending rating writes: oldest first, one per song, at most `limit`.
#pragma once

#include <cstddef>
#include <vector>

#include "LorvaneCore/model/AppSettings.h"
#include "LorvaneCore/model/RatingMutation.h"

namespace lorvane {

struct RatingOutbox {
    static constexpr std::size_t limit = 128;

    // `outbox` with `mutation` at the end in place of any earlier write for the same song; the
    // oldest writes give way when more than `limit` remain.
    static std::vector<RatingMutation> adding(const RatingMutation& mutation,
                                              const std::vector<RatingMutation>& outbox);

    // The writes the settings still allow, in their order: switching sharing off discards the
    // writes it had allowed.
    static std::vector<RatingMutation> permitted(const std::vector<RatingMutation>& outbox,
                                                 const AppSettings& settings);
};

}  // namespace lorvane
