// Grouping of preferences by shared identity keys (a union-find over list positions whose
// roots are the groups' first members) and the merge of each group into one preference.
#include "LorvaneCore/model/TrackPreferenceIndex.h"

#include <numeric>

#include "LorvaneCore/model/TrackIdentity.h"

namespace lorvane {

namespace {

constexpr double restLength = TrackPreference::restDuration;

// The identity keys of one preference's track.
struct Keys {
    ResourceID id;
    std::optional<ResourceID> catalogID;
    std::optional<std::string> isrc;
};

Keys keysOf(const Track& track) {
    return Keys{track.id, TrackIdentity::catalogSongID(track),
                track.id.kind == ResourceKind::song ? TrackIdentity::normalizedISRC(track.isrc) : std::nullopt};
}

class Groups {
public:
    explicit Groups(std::size_t count) : parent_(count) { std::iota(parent_.begin(), parent_.end(), 0); }

    std::size_t root(std::size_t position) {
        while (parent_[position] != position) {
            parent_[position] = parent_[parent_[position]];
            position = parent_[position];
        }
        return position;
    }

    // The smaller root becomes the parent, so every root is its group's first member.
    void join(std::size_t a, std::size_t b) {
        const std::size_t rootA = root(a);
        const std::size_t rootB = root(b);
        if (rootA < rootB) parent_[rootB] = rootA;
        if (rootB < rootA) parent_[rootA] = rootB;
    }

private:
    std::vector<std::size_t> parent_;
};

// The last position that carried each key; a repeated key joins its groups.
template <class Key>
void remember(std::unordered_map<Key, std::size_t>& lastSeen, const Key& key, std::size_t position, Groups& groups) {
    const auto [slot, added] = lastSeen.try_emplace(key, position);
    if (!added) {
        groups.join(slot->second, position);
        slot->second = position;
    }
}

int affinityRank(TrackAffinity affinity) {
    switch (affinity) {
        case TrackAffinity::disliked: return 2;
        case TrackAffinity::neutral: return 1;
        case TrackAffinity::liked: return 0;
    }
    return 0;
}

// An absent date counts as before every real date.
bool isLater(const std::optional<Date>& candidate, const std::optional<Date>& current) {
    if (!candidate) return false;
    return !current || *candidate > *current;
}

bool sameDate(const std::optional<Date>& a, const std::optional<Date>& b) {
    return a == b;
}

std::optional<Date> restDate(const TrackPreference& preference) {
    if (preference.restedAt) return preference.restedAt;
    if (preference.restingUntil) return preference.restingUntil->addingTimeInterval(-restLength);
    return std::nullopt;
}

TrackPreference mergedGroup(const std::vector<const TrackPreference*>& members) {
    TrackPreference merged = *members.front();

    const TrackPreference* affinityWinner = members.front();
    for (const TrackPreference* member : members) {
        const bool later = isLater(member->affinityUpdatedAt, affinityWinner->affinityUpdatedAt);
        const bool outranks = sameDate(member->affinityUpdatedAt, affinityWinner->affinityUpdatedAt) &&
                              affinityRank(member->affinity) > affinityRank(affinityWinner->affinity);
        if (later || outranks) affinityWinner = member;
    }
    merged.affinity = affinityWinner->affinity;
    merged.affinityUpdatedAt = affinityWinner->affinityUpdatedAt;

    const TrackPreference* restWinner = members.front();
    for (const TrackPreference* member : members) {
        if (isLater(restDate(*member), restDate(*restWinner))) restWinner = member;
    }
    merged.restedAt = restWinner->restedAt;
    merged.restingUntil = restWinner->restingUntil;

    merged.track.isrc.reset();
    merged.track.catalogID.reset();
    for (const TrackPreference* member : members) {
        if (!merged.track.isrc) merged.track.isrc = TrackIdentity::normalizedISRC(member->track.isrc);
        if (!merged.track.catalogID) merged.track.catalogID = TrackIdentity::catalogSongID(member->track);
    }
    return merged;
}

}  // namespace

TrackPreferenceIndex::TrackPreferenceIndex(const std::vector<TrackPreference>& preferences) {
    const std::size_t count = preferences.size();
    std::vector<Keys> keys;
    keys.reserve(count);
    Groups groups(count);
    std::unordered_map<ResourceID, std::size_t> lastByID;
    std::unordered_map<ResourceID, std::size_t> lastByCatalogID;
    std::unordered_map<std::string, std::size_t> lastByISRC;
    lastByID.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        keys.push_back(keysOf(preferences[i].track));
        const Keys& key = keys.back();
        remember(lastByID, key.id, i, groups);
        if (key.catalogID) remember(lastByCatalogID, *key.catalogID, i, groups);
        if (key.isrc) remember(lastByISRC, *key.isrc, i, groups);
    }

    // Members by root, in position order; roots are first members, so groups come out in order.
    std::vector<std::size_t> groupOfRoot(count, 0);
    std::vector<std::vector<const TrackPreference*>> members;
    std::vector<std::size_t> groupOfPosition(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t root = groups.root(i);
        if (root == i) {
            groupOfRoot[i] = members.size();
            members.emplace_back();
        }
        groupOfPosition[i] = groupOfRoot[root];
        members[groupOfPosition[i]].push_back(&preferences[i]);
    }

    preferences_.reserve(members.size());
    for (const auto& group : members) preferences_.push_back(mergedGroup(group));

    groupByID_.reserve(lastByID.size());
    for (const auto& [id, position] : lastByID) groupByID_.emplace(id, groupOfPosition[position]);
    for (const auto& [id, position] : lastByCatalogID) groupByCatalogID_.emplace(id.rawValue, groupOfPosition[position]);
    for (const auto& [isrc, position] : lastByISRC) groupByISRC_.emplace(isrc, groupOfPosition[position]);
}

std::optional<std::size_t> TrackPreferenceIndex::groupOf(const Track& track) const {
    if (const auto found = groupByID_.find(track.id); found != groupByID_.end()) return found->second;
    if (const auto catalogID = TrackIdentity::catalogSongText(track)) {
        if (const auto found = groupByCatalogID_.find(*catalogID); found != groupByCatalogID_.end()) {
            return found->second;
        }
    }
    if (track.id.kind == ResourceKind::song) {
        if (const auto isrc = TrackIdentity::normalizedISRCCode(track.isrc)) {
            const auto found = groupByISRC_.find(std::string_view(isrc->data(), isrc->size()));
            if (found != groupByISRC_.end()) return found->second;
        }
    }
    return std::nullopt;
}

const TrackPreference* TrackPreferenceIndex::at(std::optional<std::size_t> group) const {
    return group ? &preferences_[*group] : nullptr;
}

const TrackPreference* TrackPreferenceIndex::find(const Track& track) const {
    return at(groupOf(track));
}

std::optional<TrackPreference> TrackPreferenceIndex::preference(const Track& track) const {
    const TrackPreference* found = find(track);
    if (found == nullptr) return std::nullopt;
    return *found;
}

const TrackPreference* TrackPreferenceIndex::byID(const ResourceID& id) const {
    const auto found = groupByID_.find(id);
    return at(found == groupByID_.end() ? std::nullopt : std::optional(found->second));
}

const TrackPreference* TrackPreferenceIndex::byCatalogID(const ResourceID& catalogID) const {
    if (catalogID.kind != ResourceKind::song || catalogID.origin != ResourceOrigin::catalog) return nullptr;
    const auto found = groupByCatalogID_.find(std::string_view(catalogID.rawValue));
    return at(found == groupByCatalogID_.end() ? std::nullopt : std::optional(found->second));
}

const TrackPreference* TrackPreferenceIndex::byISRC(const std::string& normalizedISRC) const {
    const auto found = groupByISRC_.find(normalizedISRC);
    return at(found == groupByISRC_.end() ? std::nullopt : std::optional(found->second));
}

}  // namespace lorvane
