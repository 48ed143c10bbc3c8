// Artist affinity and suggestion scoring and selection: the rules by which discovery ranks.
#include "LorvaneCore/taste/DiscoveryEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "LorvaneCore/foundation/Text.h"

namespace lorvane::DiscoveryEngine {

namespace {

// Turns signals into a bounded affinity per artist, scores candidates with it and picks a short
// list under several limits. suggest() first settles the roots, the affinity and the last
// showings, then filters and scores each candidate, keeps one per identity, sorts them and lets
// Selection choose. artistAffinity() offers the affinity step alone. The working structures hold
// pointers and views into the input and into one another, so their order of creation matters; the
// suggestions returned are built at the very end.
constexpr double dayLength = 86'400;
constexpr double decayDays = 45;
constexpr double likeWeight = 3;
constexpr double listenWeight = 0.6;
constexpr int listensPerArtistDay = 3;
constexpr double listenThreshold = 180;
constexpr double listenThresholdShare = 0.6;
constexpr double moreWeight = 5;
constexpr double lessWeight = -7;

constexpr double directBase = 20;
// With equal affinity, bonus and penalty, a related candidate trails a direct one by 3 points.
constexpr double relatedBase = 17;
constexpr double freshnessBonus = 12;
constexpr double freshnessTime = 2'592'000;
constexpr double repeatPenalty = 6;
constexpr double repeatTime = 604'800;
// The two shares add up to 1, so for a candidate by the root's own artist the blend is simply that
// artist's affinity: 4 gives 2.6 + 1.4 = 4.
constexpr double rootShare = 0.65;
constexpr double artistShare = 0.35;
constexpr std::int64_t largestLimit = 12;

bool precedes(std::string_view a, std::string_view b) { return text::compareStrings(a, b) < 0; }

double clampAffinity(double value) {
    if (value < -affinityLimit) value = -affinityLimit;
    if (value > affinityLimit) value = affinityLimit;
    return value;
}

// Newest first; the id, then the artist, decide between signals of one date.
bool newerSignal(const DiscoverySignal* a, const DiscoverySignal* b) {
    if (a->date != b->date) return a->date > b->date;
    if (const auto order = text::compareStrings(a->id, b->id); order != 0) return order > 0;
    return text::compareStrings(a->artistID, b->artistID) > 0;
}

// Key under which listens are counted. It views the signal's own artist id, so a map of these must
// not outlive the signals.
struct ArtistDay {
    std::string_view artistID;
    std::int64_t day;
    bool operator==(const ArtistDay&) const = default;
};

struct ArtistDayHash {
    std::size_t operator()(const ArtistDay& key) const noexcept {
        return std::hash<std::string_view>{}(key.artistID) ^ (std::hash<std::int64_t>{}(key.day) * 0x9e3779b97f4a7c15ULL);
    }
};

// Days are UTC days since 1970, truncated towards zero.
std::int64_t dayNumber(Date date) { return static_cast<std::int64_t>(date.timeIntervalSince1970() / dayLength); }

// The bar is 180 seconds, or 60% of the track where that is less: 120 seconds for a track of 200,
// but still 180 for one of 400. A missing, non-finite or non-positive duration leaves it at 180.
bool heardLongEnough(const DiscoverySignal& signal) {
    if (!std::isfinite(signal.seconds) || signal.seconds < 0) return false;
    double threshold = listenThreshold;
    if (signal.duration && std::isfinite(*signal.duration) && *signal.duration > 0 &&
        listenThresholdShare * *signal.duration < listenThreshold) {
        threshold = listenThresholdShare * *signal.duration;
    }
    return signal.seconds >= threshold;
}

}  // namespace

namespace {

// The affinity of the signals pointed at, which need not be copied to be filtered.
std::unordered_map<std::string, double> affinityOf(std::vector<const DiscoverySignal*> ordered, Date now) {
    // The loop below relies on newest first: it decides which of several signals with one id
    // counts, which direction wins, and which listens of a day weigh most.
    std::stable_sort(ordered.begin(), ordered.end(), newerSignal);

    std::unordered_set<std::string_view> seen;
    std::unordered_set<std::string_view> directed;
    std::unordered_map<ArtistDay, int, ArtistDayHash> listens;
    std::unordered_map<std::string, double> sums;
    seen.reserve(ordered.size());

    for (const DiscoverySignal* signal : ordered) {
        // Skipped before its id is recorded, so a signal dated in the future does not shut out an
        // earlier one with the same id.
        if (signal->date > now) continue;
        const double age = now.timeIntervalSince(signal->date);
        if (age > affinityWindow) continue;
        // The id is recorded before the kind is looked at, so a newer signal that ends up adding
        // nothing still shuts out older ones with its id.
        if (!seen.insert(signal->id).second) continue;
        // Falls to about 0.37 after 45 days, so a like of that age adds about 1.1 instead of 3.
        const double decay = std::exp((age / -dayLength) / decayDays);
        double weight = 0;
        switch (signal->kind) {
        case DiscoverySignal::Kind::liked:
            weight = likeWeight;
            break;
        case DiscoverySignal::Kind::listened: {
            if (!heardLongEnough(*signal)) continue;
            int& count = listens[ArtistDay{signal->artistID, dayNumber(signal->date)}];
            if (count >= listensPerArtistDay) continue;
            ++count;
            // The newest three listens to an artist in a day weigh 0.6, 0.3 and 0.2 before decay;
            // further ones add nothing, so one long session cannot swamp the sum.
            weight = listenWeight / count;
            break;
        }
        case DiscoverySignal::Kind::more:
        case DiscoverySignal::Kind::less:
            // Only the newest direction of an artist counts, whichever way it points.
            if (!directed.insert(signal->artistID).second) continue;
            weight = signal->kind == DiscoverySignal::Kind::more ? moreWeight : lessWeight;
            break;
        }
        sums[signal->artistID] += decay * weight;
    }
    // Clamped only once the sums are complete; clamping on the way would make the result depend on
    // the order of the additions.
    for (auto& [artist, sum] : sums) sum = clampAffinity(sum);
    return sums;
}

}  // namespace

// Takes all signals as they are, without the learning settings that learntAffinity() applies. Only
// pointers into the caller's vector are passed on.
std::unordered_map<std::string, double> artistAffinity(const std::vector<DiscoverySignal>& signals, Date now) {
    std::vector<const DiscoverySignal*> all;
    all.reserve(signals.size());
    for (const auto& signal : signals) all.push_back(&signal);
    return affinityOf(std::move(all), now);
}

namespace {

DiscoverySuggestion::Freshness freshnessOf(const DiscoveryCandidate& candidate) {
    if (!candidate.contentDate) return DiscoverySuggestion::Freshness::unknown;
    return candidate.kind == DiscoveryCandidate::Kind::album ? DiscoverySuggestion::Freshness::release
                                                             : DiscoverySuggestion::Freshness::modified;
}

// A scored candidate; the suggestion itself (with its copies of candidate and root) is made
// only for the few that are selected.
struct Scored {
    // Borrowed, as is the root: they point into the input and into the map made by
    // canonicalRoots(), and both must outlive this.
    const DiscoveryCandidate* candidate;
    const DiscoveryRoot* root;
    double score;
    double affinity;
    // Owned here, because the duplicate lookup and Selection both keep views of this string.
    std::string identity;
    bool related;

    DiscoverySuggestion suggestion() const {
        return DiscoverySuggestion{*candidate, *root, score, freshnessOf(*candidate), affinity};
    }
};

// Higher score first; then the smaller identity; then the smaller root artist id.
bool suggestedBefore(const Scored& a, const Scored& b) {
    if (a.score != b.score) return a.score > b.score;
    if (const auto order = text::compareStrings(a.identity, b.identity); order != 0) return order < 0;
    return precedes(a.root->artist.id, b.root->artist.id);
}

// The root each artist's candidates are shown under: pinned before imported, then by name;
// an artist switched off in any root has none.
std::unordered_map<std::string, DiscoveryRoot> canonicalRoots(const std::vector<DiscoveryRoot>& roots) {
    // Collected over all roots first, since the switched-off entry may come after an enabled one
    // for the same artist.
    std::unordered_set<std::string> disabled;
    for (const auto& root : roots) {
        if (!root.enabled) disabled.insert(root.artist.id);
    }
    std::vector<const DiscoveryRoot*> kept;
    for (const auto& root : roots) {
        if (root.enabled && !disabled.contains(root.artist.id)) kept.push_back(&root);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const DiscoveryRoot* a, const DiscoveryRoot* b) {
        if (a->origin != b->origin) return a->origin == DiscoveryRoot::Origin::pinned;
        return precedes(a->artist.name, b->artist.name);
    });
    std::unordered_map<std::string, DiscoveryRoot> canonical;
    // try_emplace leaves an existing entry alone, so the first root in sorted order wins for each
    // artist.
    for (const DiscoveryRoot* root : kept) canonical.try_emplace(root->artist.id, *root);
    return canonical;
}

// With learning off, only the explicit more and less signals still count. The learningSince date
// cuts off those too; a signal at exactly that date is kept. An id found in both lists is settled
// by affinityOf().
std::unordered_map<std::string, double> learntAffinity(const DiscoveryInput& input, Date now) {
    std::vector<const DiscoverySignal*> kept;
    kept.reserve(input.keptSignals.size() + input.tasteSignals.size());
    const auto keep = [&](const DiscoverySignal& signal) {
        if (input.learningSince && signal.date < *input.learningSince) return;
        const bool direction = signal.kind == DiscoverySignal::Kind::more || signal.kind == DiscoverySignal::Kind::less;
        if (!input.learningEnabled && !direction) return;
        kept.push_back(&signal);
    };
    for (const auto& signal : input.keptSignals) keep(signal);
    for (const auto& signal : input.tasteSignals) keep(signal);
    return affinityOf(std::move(kept), now);
}

// Finds the latest showing per identity. Showings after now are left out, so the age used for the
// repeat penalty is not negative and the penalty stays within 6.
std::unordered_map<std::string_view, Date> lastShown(const DiscoveryInput& input, Date now) {
    std::unordered_map<std::string_view, Date> shown;
    for (const auto& exposure : input.seen) {
        if (exposure.date > now) continue;
        if (input.learningSince && exposure.date < *input.learningSince) continue;
        auto [it, inserted] = shown.try_emplace(exposure.identity, exposure.date);
        if (!inserted && exposure.date > it->second) it->second = exposure.date;
    }
    return shown;
}

bool sharesAny(const std::unordered_set<std::string>& tracks, const std::unordered_set<std::string>& blocked) {
    if (tracks.empty() || blocked.empty()) return false;
    return std::any_of(tracks.begin(), tracks.end(), [&](const std::string& track) { return blocked.contains(track); });
}

double affinityOf(const std::unordered_map<std::string, double>& affinity, const std::string& artistID) {
    const auto it = affinity.find(artistID);
    return it == affinity.end() ? 0 : it->second;
}

// Holds the picks and counts them by artist, by root and as related. take() checks nothing itself,
// so the caller tests the limits first. It keeps pointers and views into the scored list, which
// must not be reordered or resized meanwhile.
class Selection {
public:
    Selection(std::int64_t limit, std::int64_t perArtist, std::int64_t perRoot, std::int64_t relatedCap)
        : limit_(limit), perArtist_(perArtist), perRoot_(perRoot), relatedCap_(relatedCap) {}

    bool full() const { return std::int64_t(taken_.size()) >= limit_; }
    bool withinLimits(const Scored& scored) const {
        return count(artists_, scored.candidate->artist.id) < perArtist_ && count(roots_, scored.root->artist.id) < perRoot_;
    }
    bool relatedAllowed(const Scored& scored) const { return !scored.related || related_ < relatedCap_; }
    bool contains(const Scored& scored) const { return identities_.contains(scored.identity); }

    void take(const Scored& scored) {
        taken_.push_back(&scored);
        identities_.insert(scored.identity);
        ++artists_[scored.candidate->artist.id];
        ++roots_[scored.root->artist.id];
        if (scored.related) ++related_;
    }

    std::vector<const Scored*>& taken() { return taken_; }

private:
    static std::int64_t count(const std::unordered_map<std::string_view, std::int64_t>& counts, std::string_view key) {
        const auto it = counts.find(key);
        return it == counts.end() ? 0 : it->second;
    }

    std::int64_t limit_;
    std::int64_t perArtist_;
    std::int64_t perRoot_;
    std::int64_t relatedCap_;
    std::vector<const Scored*> taken_;
    std::unordered_set<std::string_view> identities_;
    std::unordered_map<std::string_view, std::int64_t> artists_;
    std::unordered_map<std::string_view, std::int64_t> roots_;
    std::int64_t related_ = 0;
};

// Rounds up, so a positive share allows at least one: 0.25 of 10 gives 3. A negative or non-finite
// fraction counts as 0, and one above 1 as 1.
std::int64_t relatedCapOf(double fraction, std::int64_t limit) {
    const double share = std::isfinite(fraction) && fraction >= 0 ? std::min(fraction, 1.0) : 0.0;
    return static_cast<std::int64_t>(std::ceil(share * static_cast<double>(limit)));
}

}  // namespace

std::vector<DiscoverySuggestion> suggest(const DiscoveryInput& input, Date now, const DiscoveryPolicy& policy) {
    if (policy.limit < 1 || policy.perArtist < 1 || policy.perRoot < 1) return {};
    // A policy asking for 30 gets at most 12, and the related cap is worked out from this lowered
    // number.
    const std::int64_t limit = std::min(policy.limit, largestLimit);

    const auto roots = canonicalRoots(input.roots);
    if (roots.empty()) return {};
    const auto affinity = learntAffinity(input, now);
    const auto shown = lastShown(input, now);

    std::vector<Scored> best;
    // Keys view the identities kept in `best`, which never reallocates and never replaces one.
    best.reserve(input.candidates.size());
    std::unordered_map<std::string_view, std::size_t> bestByIdentity;
    bestByIdentity.reserve(input.candidates.size());
    for (const auto& candidate : input.candidates) {
        const auto rootIt = roots.find(candidate.rootID);
        if (rootIt == roots.end() || !candidate.playable) continue;
        const DiscoveryRoot& root = rootIt->second;
        std::string identity = candidate.identity();
        if (input.excludedContent.contains(identity)) continue;
        if (sharesAny(candidate.knownTrackIDs, input.blockedTracks)) continue;
        // Dropping future dates also keeps the freshness bonus from rising above 12.
        if (candidate.contentDate && *candidate.contentDate > now) continue;
        const bool byRoot = candidate.artist.id == root.artist.id;
        if (byRoot && candidate.relatedTo) continue;
        // Work by another artist must name the root's artist as its link; an empty relatedTo
        // compares unequal and is dropped too.
        if (!byRoot && candidate.relatedTo != root.artist.id) continue;

        const double base = byRoot ? directBase : relatedBase;
        const double combined = clampAffinity(rootShare * affinityOf(affinity, root.artist.id) +
                                              artistShare * affinityOf(affinity, candidate.artist.id));
        // 12 for content dated now, about 4.4 after 30 days.
        const double bonus = candidate.contentDate
                                 ? freshnessBonus * std::exp(now.timeIntervalSince(*candidate.contentDate) / -freshnessTime)
                                 : 0.0;
        double penalty = 0;
        if (const auto seen = shown.find(identity); seen != shown.end()) {
            // 6 right after a showing, about 2.2 a week later.
            penalty = repeatPenalty * std::exp(now.timeIntervalSince(seen->second) / -repeatTime);
        }
        // An undated direct candidate with affinity 2 that was never shown scores 2 + 20 = 22. The
        // identity is moved away here, so the lookup above has to come first.
        Scored scored{&candidate, &root, (combined + (base + bonus)) - penalty, combined, std::move(identity), !byRoot};

        // One suggestion per identity: the one that comes first in suggestion order.
        const auto found = bestByIdentity.find(scored.identity);
        if (found == bestByIdentity.end()) {
            best.push_back(std::move(scored));
            // The key must view the stored string, as the local one has been moved from.
            bestByIdentity.emplace(best.back().identity, best.size() - 1);
        } else if (Scored& kept = best[found->second]; suggestedBefore(scored, kept)) {
            // The identity is left out on purpose: the text is equal, and the map's key views the
            // string already kept.
            kept.candidate = scored.candidate;
            kept.root = scored.root;
            kept.score = scored.score;
            kept.affinity = scored.affinity;
            kept.related = scored.related;
        }
    }
    // Sorting moves the strings and positions that bestByIdentity refers to, so that map must not
    // be used from here on.
    std::stable_sort(best.begin(), best.end(), suggestedBefore);

    const std::int64_t relatedCap = relatedCapOf(policy.relatedFraction, limit);
    Selection selection(limit, policy.perArtist, policy.perRoot, relatedCap);
    if (relatedCap >= 1) {
        const auto related = std::find_if(best.begin(), best.end(), [](const Scored& s) { return s.related; });
        // Needs no limit check: nothing has been taken yet and every limit is at least 1.
        if (related != best.end()) selection.take(*related);
    }
    if (!selection.full()) {
        const auto playlist = std::find_if(best.begin(), best.end(), [&](const Scored& s) {
            // The limits are checked because the related pick may have used up this root's
            // allowance.
            return !s.related && s.candidate->kind == DiscoveryCandidate::Kind::playlist && selection.withinLimits(s);
        });
        if (playlist != best.end()) selection.take(*playlist);
    }
    // One pass is enough: the counts only grow, so a candidate turned down once would be turned
    // down again.
    for (const auto& scored : best) {
        if (selection.full()) break;
        if (!selection.contains(scored) && selection.withinLimits(scored) && selection.relatedAllowed(scored)) {
            selection.take(scored);
        }
    }

    auto& taken = selection.taken();
    // The two picks made ahead of the loop may stand before better scores, so the order is
    // restored.
    std::stable_sort(taken.begin(), taken.end(),
                     [](const Scored* a, const Scored* b) { return suggestedBefore(*a, *b); });
    std::vector<DiscoverySuggestion> result;
    result.reserve(taken.size());
    for (const Scored* scored : taken) result.push_back(scored->suggestion());
    return result;
}

}  // namespace lorvane::DiscoveryEngine
