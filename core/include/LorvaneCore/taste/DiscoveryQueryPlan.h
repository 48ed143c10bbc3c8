// Which artist bundles one discovery run reads now: at most three due roots (a due pinned root
// always first), up to two related artists each, all within the request budget.
#pragma once

#include <cstdint>
#include <string>
#include <map>
#include <vector>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/taste/DiscoveryRoot.h"

namespace lorvane {

struct DiscoveryQueryPlan {
    struct Request {
        std::string artistID;
        // The root this request serves.
        std::string rootID;
        // False for the root's own bundle.
        bool isRelated = false;

        bool operator==(const Request&) const = default;
    };

    static constexpr std::int64_t largestBudget = 9;
    static constexpr std::size_t rootsPerPlan = 3;
    static constexpr double defaultMaxAge = 86'400;

    // In the order they are to be read.
    std::vector<Request> requests;
    // Requests the budget still allows after `requests`; never negative.
    std::int64_t allowedFollowups = 0;
    // now plus the effective maximum age.
    Date expiresAt;

    // fetchedAt: when each artist's bundle was last read; related: the related artist ids per
    // root artist id; budget is clamped to 0...9; a maxAge that is not finite means one day.
    static DiscoveryQueryPlan build(const std::vector<DiscoveryRoot>& roots,
                                    const std::map<std::string, Date>& fetchedAt,
                                    const std::map<std::string, std::vector<std::string>>& related, Date now,
                                    std::int64_t budget, double maxAge);

    bool operator==(const DiscoveryQueryPlan&) const = default;
};

}  // namespace lorvane
