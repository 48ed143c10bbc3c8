// The coder's fixed texts for reading and writing.
#include "Lorvane/storage/CoderError.h"

namespace lorvane {

std::string CoderError::description() const {
    if (case_ == Case::coderReadCorrupt) return "The data couldn’t be read because it isn’t in the correct format.";
    return "The data couldn’t be written because it isn’t in the correct format.";
}

}  // namespace lorvane
