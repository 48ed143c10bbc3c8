// The index of one preferences list, kept with the list it was built from: every reader of that
// same list shares one build, and a build made elsewhere (off the main thread) can be handed in.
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
    static std::shared_ptr<const TrackPreferenceIndex> build(const List& preferences);

    // The index of `preferences`: the kept one when it was built from this very list, otherwise
    // one built now and kept in its place. Valid until the next call or adopt.
    const TrackPreferenceIndex& of(const List& preferences);
    // Keeps `index`, built from `preferences`, in place of the one kept.
    void adopt(const List& preferences, std::shared_ptr<const TrackPreferenceIndex> index);
    // Keeps the index for `preferences` when they are the list it was built from or equal to it:
    // an equal list, rebuilt elsewhere, has the same index. Whether the index kept is then theirs.
    bool follow(const List& preferences);
    // Whether the kept index was built from `preferences` itself.
    bool holds(const List& preferences) const { return index_ && list_.sharesItemsWith(preferences); }

private:
    List list_;
    std::shared_ptr<const TrackPreferenceIndex> index_;
};

}  // namespace lorvane
