// The texts of the snapshot errors.
#include "Lorvane/snapshot/SnapshotError.h"

namespace lorvane {

// Turns the stored case into its message; only a failed file write appends the detail, which the
// other cases ignore.
std::string SnapshotError::description() const {
    switch (case_) {
    case Case::featureUnsupported: return "The preview window shows only the discovery scenes.";
    case Case::fileWriteUnknown: return "The snapshot could not be drawn.";
    case Case::fileWrite: return "The snapshot could not be written: " + detail_;
    }
    return {};
}

}  // namespace lorvane
