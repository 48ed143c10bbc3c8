// The failure's text: its case name, as the log writes it.
#include "TamselCommerceUpdates/UpdateFailure.h"

namespace tamsel {

std::string UpdateFailure::description() const {
    return std::string(lorvane::rawValue(case_));
}

}  // namespace tamsel
