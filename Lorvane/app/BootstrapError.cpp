// The fixed texts of the storage check's refusals.
#include "Lorvane/app/BootstrapError.h"

namespace lorvane {

std::string BootstrapError::description() const {
    // Without a default the compiler can warn of an unhandled case; `preparationFailed` breaks out
    // to the last text, which also answers a value outside the enum.
    switch (case_) {
    case Case::unexpectedApplication:
    case Case::unsafeLocation: return "Lorvane could not verify its private storage. No data was reset.";
    case Case::invalidMarker: return "Lorvane found an incompatible storage marker. Existing data was preserved.";
    case Case::preparationFailed: break;
    }
    return "Lorvane could not finish preparing its local storage. Reopen the app to try again.";
}

}  // namespace lorvane
