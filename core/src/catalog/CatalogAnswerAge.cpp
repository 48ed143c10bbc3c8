// Classifying a cached answer by its expiry.
#include "LorvaneCore/catalog/CatalogAnswerAge.h"

namespace lorvane::CatalogAnswerAges {

CatalogAnswerAge classify(Date expiresAt, Date now) {
    if (now < expiresAt) return CatalogAnswerAge::fresh;
    if (now < expiresAt.addingTimeInterval(staleWindow)) return CatalogAnswerAge::stale;
    return CatalogAnswerAge::expired;
}

}  // namespace lorvane::CatalogAnswerAges
