// What the curator albums block shows under its grid: the progress row, the failure with "Try
// again", or the partial-failure line and then the limit text, "Load more albums" or the empty
// text. A pure function of the album discovery's flags.
#pragma once

#include <cstddef>

namespace lorvane {

struct CuratorAlbumsState {
    struct Inputs {
        std::size_t albums = 0;
        bool isLoading = false;
        bool hasMore = false;
        bool reachedLimit = false;
        bool partialFailure = false;
        bool failed = false;
        // No read of this block's curator has ended yet: the discovery still holds another
        // curator's context, or this one's first page has not arrived.
        bool awaitingFirstRead = false;
    };

    enum class Status { loading, failed, settled };
    enum class Tail { none, limitReached, loadMore, empty };

    bool grid = false;
    Status status = Status::settled;
    // Only while settled.
    bool partialFailure = false;
    Tail tail = Tail::none;

    static CuratorAlbumsState of(const Inputs& inputs);
};

}  // namespace lorvane
