// What the catalog search uses of the Explore page model: its flag, and stopping its work.
#pragma once

namespace lorvane {

class SearchExplore {
public:
    virtual ~SearchExplore() = default;

    virtual bool isExploring() const = 0;
    // Switching off also cancels Explore's work.
    virtual void setExploring(bool exploring) = 0;
    virtual void cancel() = 0;
};

}  // namespace lorvane
