// Everything one run of the discovery engine reads.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/taste/DiscoveryCandidate.h"
#include "LorvaneCore/taste/DiscoveryExposure.h"
#include "LorvaneCore/taste/DiscoveryRoot.h"
#include "LorvaneCore/model/DiscoverySignal.h"

namespace lorvane {

struct DiscoveryInput {
    // The seed artists, as the discovery screen shows them.
    std::vector<DiscoveryRoot> roots;
    // Every candidate of every root.
    std::vector<DiscoveryCandidate> candidates;
    // Listening and like signals read where their owner keeps them: a large library's are many
    // thousands, not worth a copy per run. They come before tasteSignals.
    std::span<const DiscoverySignal> keptSignals;
    // Further listening and like signals, followed by the user's directions ("signals"; the name
    // would clash with the Qt keyword in the application's translation units).
    std::vector<DiscoverySignal> tasteSignals;
    // The exposures kept in the discovery cache.
    std::vector<DiscoveryExposure> seen;
    // Songs disliked or resting now: a candidate holding one is never suggested.
    std::unordered_set<std::string> blockedTracks;
    // Candidate identities that must not be suggested.
    std::unordered_set<std::string> excludedContent;
    // When false only the user's directions count.
    bool learningEnabled = true;
    // Evidence and exposures before this are ignored.
    std::optional<Date> learningSince;
};

}  // namespace lorvane
