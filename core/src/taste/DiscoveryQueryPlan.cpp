// The plan of one discovery run's bundle reads.
#include "LorvaneCore/taste/DiscoveryQueryPlan.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

namespace lorvane {

namespace {

// Picks the artists one run reads, within a request budget. Build keeps enabled, distinct artists
// whose last fetch is missing or stale as Due entries, and olderFirst sorts them, never fetched
// first. Requests for the chosen roots go in before those for related artists, and the unused
// budget becomes the follow-up allowance. Due points into the caller's roots, so that vector must
// not change during build.
struct Due {
    const DiscoveryRoot* root;
    // Absent: never fetched, older than any real date.
    std::optional<Date> fetched;
};

bool olderFirst(const Due& a, const Due& b) {
    if (a.fetched != b.fetched) {
        if (!a.fetched) return true;
        if (!b.fetched) return false;
        return *a.fetched < *b.fetched;
    }
    // Candidates have distinct artist ids, so this tie-break gives one fixed order although
    // std::sort is not stable.
    return a.root->artist.id < b.root->artist.id;
}

}  // namespace

DiscoveryQueryPlan DiscoveryQueryPlan::build(const std::vector<DiscoveryRoot>& roots,
                                             const std::map<std::string, Date>& fetchedAt,
                                             const std::map<std::string, std::vector<std::string>>& related,
                                             Date now, std::int64_t budget, double maxAge) {
    // Collected in a pass of its own, so a disabled entry bars its artist even when an enabled
    // duplicate comes earlier.
    std::unordered_set<std::string> disabled;
    for (const auto& root : roots) {
        if (!root.enabled) disabled.insert(root.artist.id);
    }
    std::unordered_set<std::string> listed;
    std::vector<const DiscoveryRoot*> candidates;
    for (const auto& root : roots) {
        if (root.enabled && !disabled.contains(root.artist.id) && listed.insert(root.artist.id).second) {
            candidates.push_back(&root);
        }
    }

    // A NaN or infinite age takes the default; a negative one becomes 0, which makes any fetched
    // root due.
    const double age = std::isfinite(maxAge) ? std::max(maxAge, 0.0) : defaultMaxAge;
    std::vector<Due> due;
    for (const DiscoveryRoot* root : candidates) {
        const auto it = fetchedAt.find(root->artist.id);
        if (it == fetchedAt.end()) {
            due.push_back({root, std::nullopt});
        } else if (it->second > now || now.timeIntervalSince(it->second) >= age) {
            due.push_back({root, it->second});
        }
    }
    std::sort(due.begin(), due.end(), olderFirst);

    const std::int64_t effectiveBudget = std::clamp<std::int64_t>(budget, 0, largestBudget);
    std::vector<const DiscoveryRoot*> selected;
    // The list is already sorted, so this is the pinned root waiting longest; it gets a place even
    // behind many older roots.
    const auto pinned = std::find_if(due.begin(), due.end(),
                                     [](const Due& d) { return d.root->origin == DiscoveryRoot::Origin::pinned; });
    if (pinned != due.end()) selected.push_back(pinned->root);
    for (const auto& d : due) {
        if (selected.size() >= rootsPerPlan) break;
        if (pinned != due.end() && d.root == pinned->root) continue;
        selected.push_back(d.root);
    }

    DiscoveryQueryPlan plan;
    std::unordered_set<std::string> used;
    const auto hasRoom = [&] { return std::int64_t(plan.requests.size()) < effectiveBudget; };
    for (const DiscoveryRoot* root : selected) {
        if (!hasRoom()) continue;
        used.insert(root->artist.id);
        plan.requests.push_back({root->artist.id, root->artist.id, false});
    }
    for (const DiscoveryRoot* root : selected) {
        const auto it = related.find(root->artist.id);
        if (it == related.end()) continue;
        auto artists = it->second;
        std::sort(artists.begin(), artists.end());
        // Only the first two sorted ids are considered, and a skipped one is not replaced by the
        // third. With an effective budget of 10, two roots with one and three new related artists
        // give 2 + 1 + 2 = 5 requests and leave 5 follow-ups.
        for (std::size_t i = 0; i < std::min<std::size_t>(2, artists.size()); ++i) {
            const std::string& artist = artists[i];
            if (!hasRoom() || artist == root->artist.id || used.contains(artist)) continue;
            used.insert(artist);
            plan.requests.push_back({artist, root->artist.id, true});
        }
    }
    plan.allowedFollowups = effectiveBudget - std::int64_t(plan.requests.size());
    plan.expiresAt = now.addingTimeInterval(age);
    return plan;
}

}  // namespace lorvane
