// The age of a cached catalog answer: fresh before its expiry, stale for seven days after it,
// expired afterwards. Both bounds are strict.
#pragma once

#include "LorvaneCore/foundation/Date.h"

namespace lorvane {

enum class CatalogAnswerAge { fresh, stale, expired };

namespace CatalogAnswerAges {

// Seconds an answer keeps serving a first paint after it expired.
inline constexpr double staleWindow = 604800;

CatalogAnswerAge classify(Date expiresAt, Date now);
inline bool isUsable(CatalogAnswerAge age) { return age != CatalogAnswerAge::expired; }

}  // namespace CatalogAnswerAges

}  // namespace lorvane
