// The curator albums block's status table.
#include "Lorvane/screens/CuratorAlbumsState.h"

namespace lorvane {

CuratorAlbumsState CuratorAlbumsState::of(const Inputs& in) {
    CuratorAlbumsState state;
    state.grid = in.albums > 0;
    // Until a read ends, an empty list means "not read yet", never "nothing found".
    if (in.isLoading || (in.awaitingFirstRead && !in.failed)) {
        state.status = Status::loading;
        return state;
    }
    if (in.failed) {
        state.status = Status::failed;
        return state;
    }
    state.partialFailure = in.partialFailure;
    if (in.reachedLimit) {
        state.tail = Tail::limitReached;
    } else if (in.hasMore) {
        state.tail = Tail::loadMore;
    } else if (in.albums == 0) {
        state.tail = Tail::empty;
    }
    return state;
}

}  // namespace lorvane
