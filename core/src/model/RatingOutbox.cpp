// Adding to and pruning the outbox of pending rating writes.
#include "LorvaneCore/model/RatingOutbox.h"

#include <algorithm>
#include <iterator>

namespace lorvane {

// Maintains the list of pending mutations, newest last and at most limit long. adding drops each
// earlier entry for the same song before appending the new one, and permitted filters by the
// current settings. Both return a new list and leave the given outbox as it was, so nothing
// changes until the caller keeps the result.
std::vector<RatingMutation> RatingOutbox::adding(const RatingMutation& mutation,
                                                 const std::vector<RatingMutation>& outbox) {
    std::vector<RatingMutation> result;
    result.reserve(outbox.size() + 1);
    std::copy_if(outbox.begin(), outbox.end(), std::back_inserter(result),
                 [&](const RatingMutation& existing) { return existing.songID != mutation.songID; });
    result.push_back(mutation);
    // Cuts from the front, so the earliest entries go first: with a limit of 3 and 4 entries, one
    // is erased and the new one stays.
    if (result.size() > limit) result.erase(result.begin(), result.end() - static_cast<std::ptrdiff_t>(limit));
    return result;
}

std::vector<RatingMutation> RatingOutbox::permitted(const std::vector<RatingMutation>& outbox,
                                                    const AppSettings& settings) {
    std::vector<RatingMutation> result;
    // Asks about consentAffinity, not affinity, so a change to neutral is judged by the rating it
    // removes.
    std::copy_if(outbox.begin(), outbox.end(), std::back_inserter(result),
                 [&](const RatingMutation& mutation) { return settings.allowsSync(mutation.consentAffinity); });
    return result;
}

}  // namespace lorvane
