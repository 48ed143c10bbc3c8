// What the catalog search uses of the Explore page model: its flag, stopping its work, and
// reading the shown section again when a page of the history brings Explore back.
#pragma once

#include "LorvaneAsync/Task.h"

namespace lorvane {

class SearchExplore {
public:
    virtual ~SearchExplore() = default;

    virtual bool isExploring() const = 0;
    // Switching off also cancels Explore's work.
    virtual void setExploring(bool exploring) = 0;
    virtual void cancel() = 0;
    virtual async::Task<void> reload() = 0;
};

}  // namespace lorvane
