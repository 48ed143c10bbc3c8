// The marker of one interactive read: bound to its task (and seen by the tasks it starts), it
// tells the traffic that reads made inside are part of a read the user waits for.
#pragma once

namespace lorvane {

class InteractiveScope {
public:
    // A failure inside this read has already been recorded with the traffic.
    bool recordedFailure = false;
};

}  // namespace lorvane
