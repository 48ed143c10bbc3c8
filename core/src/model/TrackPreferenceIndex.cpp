// Grouping of preferences by shared identity keys (a union-find over list positions whose
// roots are the groups' first members) and the merge of each group into one preference.
#include "LorvaneCore/model/TrackPreferenceIndex.h"

#include <algorithm>
#include <numeric>

#include "LorvaneCore/model/TrackIdentity.h"

namespace lorvane {

namespace {

// Merges preferences whose tracks share an id, a catalog song or, between songs, an ISRC, and
// finds the merged preference of a track. build files the keys, joins positions that share one and
// merges each group in list order. groups_ leads from a key to a place in preferences_, while
// groupOfPosition_ leads there from a position in the list built from. replacing and appending
// keep these in step for a single change; when they return false the index is untouched and the
// caller has to rebuild it.
constexpr double restLength = TrackPreference::restDuration;

class Groups {
public:
    explicit Groups(std::size_t count) : parent_(count) { std::iota(parent_.begin(), parent_.end(), 0); }

    // Each step points a position at its grandparent, which shortens later walks. With 3 to 2 to 1
    // to 0, root(3) links 3 to 1, moves to 1 and then reaches 0. Parents are never larger than
    // their children, so the walk ends.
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
void remember(IdentityKeyTable<std::uint32_t>& lastSeen, const IdentityKey& key, std::uint32_t position, Groups& groups) {
    const auto [last, added] = lastSeen.tryEmplace(key, position);
    if (!added) {
        groups.join(*last, position);
        *last = position;
    }
}

// Breaks ties between affinities of the same date: a dislike beats neutral, and neutral beats a
// like.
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

// Rests are compared by their start. Where only the end is known, the start is worked back from
// it: with a rest length of 300, an end at 1000 gives 700.
std::optional<Date> restDate(const TrackPreference& preference) {
    if (preference.restedAt) return preference.restedAt;
    if (preference.restingUntil) return preference.restingUntil->addingTimeInterval(-restLength);
    return std::nullopt;
}

// A preference as the index holds it when it is alone in its group.
bool isMergedForm(const TrackPreference& preference) {
    return TrackIdentity::normalizedISRC(preference.track.isrc) == preference.track.isrc &&
           TrackIdentity::catalogSongID(preference.track) == preference.track.catalogID;
}

// The keys the index files a member under, songs' ISRCs only.
std::vector<IdentityKey> indexKeys(const TrackIdentity::Keys& keys) {
    // These are the same keys, under the same conditions, as in build and groupOf. If they drifted
    // apart, a member could be filed under a key that no lookup asks for, or missed under one that
    // it does.
    std::vector<IdentityKey> result{IdentityKey::of(keys.id)};
    if (keys.catalogSongID) result.push_back(IdentityKey::catalogSong(*keys.catalogSongID));
    if (keys.isrc && keys.id.kind == ResourceKind::song) result.push_back(IdentityKey::isrc(*keys.isrc));
    return result;
}

bool sameKey(const IdentityKey& a, const IdentityKey& b) { return a.space == b.space && a.text == b.text; }

// Needs at least one member, in list order: the first supplies the track and every field not
// overwritten below.
TrackPreference mergedGroup(const std::vector<const TrackPreference*>& members) {
    TrackPreference merged = *members.front();
    if (members.size() == 1) {
        merged.track.isrc = TrackIdentity::normalizedISRC(merged.track.isrc);
        // For a track whose own id is of catalog origin, this sets catalogID to that id if its
        // text is acceptable. isMergedForm tests for exactly the outcome of these two lines.
        merged.track.catalogID = TrackIdentity::catalogSongID(merged.track);
        return merged;
    }

    // The affinity and its date come from one member as a pair. From liked at 10, neutral at 20
    // and disliked at 20, neutral wins by date and then disliked by rank; a neutral at 30 would
    // beat them all.
    const TrackPreference* affinityWinner = members.front();
    for (const TrackPreference* member : members) {
        const bool later = isLater(member->affinityUpdatedAt, affinityWinner->affinityUpdatedAt);
        const bool outranks = sameDate(member->affinityUpdatedAt, affinityWinner->affinityUpdatedAt) &&
                              affinityRank(member->affinity) > affinityRank(affinityWinner->affinity);
        if (later || outranks) affinityWinner = member;
    }
    merged.affinity = affinityWinner->affinity;
    merged.affinityUpdatedAt = affinityWinner->affinityUpdatedAt;

    // The rest is chosen apart from the affinity and may come from another member. Only a later
    // start replaces the winner, so a tie keeps the earlier member, and one without any rest date
    // never displaces another.
    const TrackPreference* restWinner = members.front();
    for (const TrackPreference* member : members) {
        if (isLater(restDate(*member), restDate(*restWinner))) restWinner = member;
    }
    merged.restedAt = restWinner->restedAt;
    merged.restingUntil = restWinner->restingUntil;

    // The copy of the first member may carry a malformed value; left in place, it would stop the
    // loop from taking a valid one from a later member.
    merged.track.isrc.reset();
    merged.track.catalogID.reset();
    for (const TrackPreference* member : members) {
        if (!merged.track.isrc) merged.track.isrc = TrackIdentity::normalizedISRC(member->track.isrc);
        if (!merged.track.catalogID) merged.track.catalogID = TrackIdentity::catalogSongID(member->track);
    }
    return merged;
}

}  // namespace

TrackPreferenceIndex::TrackPreferenceIndex(List preferences) { build(preferences); }

// Adds to groups_ and groupSizes_ without clearing them, so it expects a newly constructed index.
void TrackPreferenceIndex::build(const List& preferences) {
    const std::size_t count = preferences.size();
    Groups groups(count);
    // Each key to the last position carrying it while grouping, then to its group's position.
    groups_.reserve(3 * count);
    // Sharing is transitive. If item 0 has ISRC X, item 1 catalog song C and item 2 both, item 2
    // joins 1 through C and then 0 through X, leaving one group rooted at 0.
    for (std::size_t i = 0; i < count; ++i) {
        const auto position = static_cast<std::uint32_t>(i);
        const TrackIdentity::Keys keys = TrackIdentity::keys(preferences[i].track);
        remember(groups_, IdentityKey::of(keys.id), position, groups);
        if (keys.catalogSongID) remember(groups_, IdentityKey::catalogSong(*keys.catalogSongID), position, groups);
        if (keys.isrc && keys.id.kind == ResourceKind::song) remember(groups_, IdentityKey::isrc(*keys.isrc), position, groups);
    }

    // Members by root, in position order; roots are first members, so groups come out in order.
    std::vector<std::uint32_t> groupOfRoot(count, 0);
    // Holds pointers into the list given, which must stay as it is until the groups are merged.
    std::vector<std::vector<const TrackPreference*>> members;
    std::vector<std::uint32_t> groupOfPosition(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t root = groups.root(i);
        if (root == i) {
            groupOfRoot[i] = static_cast<std::uint32_t>(members.size());
            members.emplace_back();
        }
        // A root precedes the rest of its group, so its group number is already set when later
        // members read it.
        groupOfPosition[i] = groupOfRoot[root];
        members[groupOfPosition[i]].push_back(&preferences[i]);
    }

    groupSizes_.reserve(members.size());
    for (const auto& group : members) groupSizes_.push_back(static_cast<std::uint32_t>(group.size()));
    if (members.size() == count) {
        // Every group one member, at its member's position: the list itself, with only the items
        // not yet in merged form replaced, so every chunk without one stays shared.
        preferences_ = preferences;
        readsAsBuiltFrom_ = true;
        for (std::size_t i = 0; i < count; ++i) {
            if (isMergedForm(preferences[i])) continue;
            readsAsBuiltFrom_ = false;
            preferences_.set(i, mergedGroup({&preferences[i]}));
        }
    } else {
        readsAsBuiltFrom_ = false;
        std::vector<TrackPreference> merged;
        merged.reserve(members.size());
        for (const auto& group : members) merged.push_back(mergedGroup(group));
        preferences_ = std::move(merged);
    }
    // If positions 0 and 2 share a group and 1 stands alone, groupOfPosition is 0, 1, 0, and a key
    // last seen at 2 now leads to group 0. This must come before the vector is moved away below.
    groups_.forEachPayload([&](std::uint32_t& position) { position = groupOfPosition[position]; });
    groupOfPosition_ = std::move(groupOfPosition);
}

// Tells whether lists.after can be adopted whole, which keeps its items shared. Only the changed
// entry is compared here, and the callers check the size; that the other entries equal those of
// lists.before is the caller's promise.
bool TrackPreferenceIndex::takes(const Lists& lists, std::size_t position, const TrackPreference& member) const {
    return readsAsBuiltFrom_ && lists.before && lists.after && preferences_.sharesItemsWith(*lists.before) &&
           position < lists.after->size() && (*lists.after)[position] == member;
}

// Works in place only for a member alone in its group whose new form keeps every old key and takes
// none from another group. All the checks come before the first change.
bool TrackPreferenceIndex::replacing(std::size_t position, const TrackPreference& member, Lists lists) {
    if (position >= groupOfPosition_.size()) return false;
    const std::uint32_t group = groupOfPosition_[position];
    if (groupSizes_[group] != 1) return false;
    const TrackPreference& before = preferences_[group];
    // The keys view into these (an ISRC's code lies in its Keys), which outlive them.
    const TrackIdentity::Keys beforeKeys = TrackIdentity::keys(before.track);
    const TrackIdentity::Keys memberKeys = TrackIdentity::keys(member.track);
    const std::vector<IdentityKey> kept = indexKeys(beforeKeys);
    const std::vector<IdentityKey> keys = indexKeys(memberKeys);
    for (const IdentityKey& key : kept) {
        // Keys are not removed from groups_ here, so a dropped one would go on leading to this
        // member.
        if (std::none_of(keys.begin(), keys.end(), [&](const IdentityKey& other) { return sameKey(key, other); })) return false;
    }
    for (const IdentityKey& key : keys) {
        const std::uint32_t* filed = groups_.find(key);
        // A key filed under another group means the two groups would have to merge, which takes a
        // full build.
        if (filed && *filed != group) return false;
    }
    // Adds the keys the member has gained, such as a newly known ISRC; those already filed lead to
    // this group anyway.
    for (const IdentityKey& key : keys) groups_.tryEmplace(key, group);
    // Must be set before takes reads it. Once false it stays false until the index is rebuilt.
    readsAsBuiltFrom_ = readsAsBuiltFrom_ && isMergedForm(member);
    // Reading as built from, the group is the position and the merged form the member itself.
    if (takes(lists, position, member) && lists.after->size() == preferences_.size()) {
        preferences_ = *lists.after;
        return true;
    }
    preferences_.set(group, mergedGroup({&member}));
    return true;
}

bool TrackPreferenceIndex::appending(const TrackPreference& member, Lists lists) {
    const TrackIdentity::Keys memberKeys = TrackIdentity::keys(member.track);
    const std::vector<IdentityKey> keys = indexKeys(memberKeys);
    for (const IdentityKey& key : keys) {
        // A key already filed ties the newcomer to an existing group, so it cannot stand as a new
        // entry.
        if (groups_.find(key)) return false;
    }
    // The group number can lag behind the list position: a list A, A, B has groups 0, 0, 1, so an
    // appended C gets group 2 at position 3.
    const auto group = static_cast<std::uint32_t>(preferences_.size());
    for (const IdentityKey& key : keys) groups_.tryEmplace(key, group);
    groupOfPosition_.push_back(group);
    groupSizes_.push_back(1);
    readsAsBuiltFrom_ = readsAsBuiltFrom_ && isMergedForm(member);
    if (takes(lists, group, member) && lists.after->size() == preferences_.size() + 1) {
        preferences_ = *lists.after;
        return true;
    }
    preferences_.push_back(mergedGroup({&member}));
    return true;
}

// The order matters for a track that is not itself in the index, since its keys may lead to
// different groups: the id wins, then the catalog song, then the ISRC.
std::optional<std::size_t> TrackPreferenceIndex::groupOf(const TrackIdentity::Keys& keys) const {
    if (const std::uint32_t* group = groups_.find(IdentityKey::of(keys.id))) return *group;
    if (keys.catalogSongID) {
        if (const std::uint32_t* group = groups_.find(IdentityKey::catalogSong(*keys.catalogSongID))) return *group;
    }
    if (keys.isrc && keys.id.kind == ResourceKind::song) {
        if (const std::uint32_t* group = groups_.find(IdentityKey::isrc(*keys.isrc))) return *group;
    }
    return std::nullopt;
}

std::optional<std::size_t> TrackPreferenceIndex::groupOf(const Track& track) const {
    return groupOf(TrackIdentity::keys(track));
}

// The pointer leads into preferences_, so it should not be kept across a change to the index;
// preference returns a copy instead.
const TrackPreference* TrackPreferenceIndex::at(const std::uint32_t* group) const {
    return group ? &preferences_[*group] : nullptr;
}

const TrackPreference* TrackPreferenceIndex::find(const TrackIdentity::Keys& keys) const {
    const auto group = groupOf(keys);
    return group ? &preferences_[*group] : nullptr;
}

const TrackPreference* TrackPreferenceIndex::find(const Track& track) const {
    return find(TrackIdentity::keys(track));
}

std::optional<TrackPreference> TrackPreferenceIndex::preference(const Track& track) const {
    const TrackPreference* found = find(track);
    if (found == nullptr) return std::nullopt;
    return *found;
}

const TrackPreference* TrackPreferenceIndex::byID(const ResourceID& id) const {
    return at(groups_.find(IdentityKey::of(id)));
}

const TrackPreference* TrackPreferenceIndex::byCatalogID(const ResourceID& catalogID) const {
    // The raw text needs no form check: keys are filed only from acceptable text, so any other
    // finds nothing.
    if (catalogID.kind != ResourceKind::song || catalogID.origin != ResourceOrigin::catalog) return nullptr;
    return at(groups_.find(IdentityKey::catalogSong(catalogID.rawValue)));
}

// Does no normalising of its own, so the caller must pass the trimmed, upper-case form that
// normalizedISRC returns.
const TrackPreference* TrackPreferenceIndex::byISRC(const std::string& normalizedISRC) const {
    return at(groups_.find(IdentityKey::isrc(normalizedISRC)));
}

}  // namespace lorvane
