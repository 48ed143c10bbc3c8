// One preference per recording: the stored preferences that name one song (by id, catalog song
// identifier or ISRC, joined through chains of shared keys) merged into one, and the lookup of
// the preference that applies to a track. Built on demand; KeptPreferenceIndex keeps one with its list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LorvaneCore/foundation/SharedChunkList.h"
#include "LorvaneCore/model/IdentityKeyTable.h"
#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/model/TrackIdentity.h"
#include "LorvaneCore/model/TrackPreference.h"

namespace lorvane {

class TrackPreferenceIndex {
public:
    using List = SharedChunkList<TrackPreference>;

    // Where the list already reads as its merged form, the index holds that very list, its chunks
    // shared with the caller's: an index beside the user's list costs its keys, not a second copy.
    // A vector given is moved or copied into chunks first.
    explicit TrackPreferenceIndex(List preferences = {});

    // One merged preference per group, groups in the order of their first member.
    const List& preferences() const { return preferences_; }
    // The merged list taken out of an index that is no longer asked.
    List takePreferences() && { return std::move(preferences_); }

    // By id, then catalog song identifier, then (songs only) normalised ISRC. The lookup costs
    // a few probes of one flat table whatever the size of the index.
    std::optional<TrackPreference> preference(const Track& track) const;
    // The same lookup answering the merged preference in place; valid while the index lives.
    const TrackPreference* find(const Track& track) const;
    // The same lookup by keys already worked out.
    const TrackPreference* find(const TrackIdentity::Keys& keys) const;
    // The position in preferences() of the group that applies to `track`.
    std::optional<std::size_t> groupOf(const Track& track) const;
    std::optional<std::size_t> groupOf(const TrackIdentity::Keys& keys) const;

    // Every key of every member, to its group's merged preference.
    const TrackPreference* byID(const ResourceID& id) const;
    const TrackPreference* byCatalogID(const ResourceID& catalogID) const;
    const TrackPreference* byISRC(const std::string& normalizedISRC) const;

    // Whether preferences() is the list the index was built from, item for item: every group one
    // member, stored as its merged form. Then a group's position is its member's.
    bool readsAsBuiltFrom() const { return readsAsBuiltFrom_; }

    // The caller's own copy of the change: `after` is `before` with only that item changed or
    // added. When the index holds `before` itself, it takes `after` in its place instead of
    // copying the changed item's chunk a second time.
    struct Lists {
        const List* before;
        const List* after;
    };

    // One change of the list the index was built from, taken in place at the cost of the item's
    // keys instead of a rebuild; false, with the index unchanged, where a rebuild is needed.
    // Item `position` became `member`: in place when the item is alone in its group and `member`
    // keeps its keys (it may add keys no other item has).
    bool replacing(std::size_t position, const TrackPreference& member, Lists lists = {nullptr, nullptr});
    // `member` joined after the last item: in place when no item has any of its keys.
    bool appending(const TrackPreference& member, Lists lists = {nullptr, nullptr});

private:
    void build(const List& preferences);
    const TrackPreference* at(const std::uint32_t* group) const;
    // Whether `lists.after` reads as the index after `member` took `position`: the index holds
    // `lists.before` itself, reads as built from it, and the caller's item is `member`.
    bool takes(const Lists& lists, std::size_t position, const TrackPreference& member) const;

    // Shares chunks with the list built from wherever the merged form is that list's item.
    List preferences_;
    // The group of each item of the list built from, and the number of members of each group.
    std::vector<std::uint32_t> groupOfPosition_;
    std::vector<std::uint32_t> groupSizes_;
    bool readsAsBuiltFrom_ = true;
    // Every id, catalog song identifier and (songs') ISRC of the members, to the group's position.
    IdentityKeyTable<std::uint32_t> groups_;
};

}  // namespace lorvane
