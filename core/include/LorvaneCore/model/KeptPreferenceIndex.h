// The index of one preferences list, kept with the list it was built from: every reader of that
// same list shares one build, a build made elsewhere (off the main thread) can be handed in, and
// a list that differs from the kept one by one changed or added item is followed in place.
#pragma once

#include <memory>

#include "LorvaneCore/foundation/SharedChunkList.h"
#include "LorvaneCore/model/TrackPreference.h"
#include "LorvaneCore/model/TrackPreferenceIndex.h"

namespace lorvane {

class KeptPreferenceIndex {
public:
    using List = SharedChunkList<TrackPreference>;

    // The index a whole pass over `preferences` builds. Reads only the list: safe on any thread
    // while the list is not changed.
    static std::shared_ptr<TrackPreferenceIndex> build(const List& preferences);

    // The index of `preferences`: the kept one when it was built from this very list, followed
    // to it when it is the kept list with one item changed or added, otherwise one built now and
    // kept in its place. Valid until the next call or adopt.
    const TrackPreferenceIndex& of(const List& preferences);
    // Keeps `index`, built from `preferences`, in place of the one kept. One handed in as
    // unchangeable is copied before the first change it follows.
    void adopt(const List& preferences, std::shared_ptr<const TrackPreferenceIndex> index);
    void adopt(const List& preferences, std::shared_ptr<TrackPreferenceIndex> index);
    // Keeps the index for `preferences` when they are the list it was built from or equal to it
    // (an equal list, rebuilt elsewhere, has the same index), and follows it to them when they
    // are that list with one item changed or one added at its end, as a like leaves it (or the
    // merged form the index reads a list not yet in it as, so changed). Whether the index kept is
    // then theirs.
    bool follow(const List& preferences);
    // Whether the kept index was built from `preferences` itself.
    bool holds(const List& preferences) const { return index_ && list_.sharesItemsWith(preferences); }

private:
    // The kept index taken to `preferences` at the cost of their one changed item; false, with
    // nothing changed, when they differ from the kept list otherwise (or the index would need a
    // rebuild for it).
    bool followChange(const List& preferences);

    List list_;
    std::shared_ptr<const TrackPreferenceIndex> index_;
    // The kept index where this object may change it (it built it, or copied it to change it).
    TrackPreferenceIndex* changeable_ = nullptr;
};

}  // namespace lorvane
