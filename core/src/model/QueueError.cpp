// The neutral text of a refused queue edit.
#include "LorvaneCore/model/QueueError.h"

namespace lorvane {

std::string QueueError::description() const {
    return "The queue could not be changed.";
}

}  // namespace lorvane
