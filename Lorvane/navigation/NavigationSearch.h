// NavigationSearch: what the page model asks of the catalog search as pages change: leave it or
// stop its reads, keep and bring back its state with each page of the history, its share of
// loading more and of a retry, and reading the Explore page again.
#pragma once

#include "LorvaneAsync/Task.h"
#include "LorvaneCore/navigation/PageSearch.h"

namespace lorvane {

class NavigationSearch {
public:
    virtual ~NavigationSearch() = default;

    // Another page opens: the search gives up its term, or only its running reads.
    virtual void leaveSearch() = 0;
    virtual void stop() = 0;
    // The search's share of a page of the history, kept and brought back with it.
    virtual PageSearch saveState() const = 0;
    virtual void restoreState(const PageSearch& state) = 0;
    // The results page's next page, once the page's own rows are all shown.
    virtual bool canLoadMore() const = 0;
    virtual void loadMore() = 0;
    // A results page that failed, or never answered, runs its term again.
    virtual void retry() = 0;
    // A page of the history that was the Explore page reads its section again.
    virtual async::Task<void> reloadExplore() = 0;
};

}  // namespace lorvane
