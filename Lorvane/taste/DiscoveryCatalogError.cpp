// Diagnostic texts of the discovery catalog's errors; the screens never show them.
#include "Lorvane/taste/DiscoveryCatalogError.h"

namespace lorvane {

std::string DiscoveryCatalogError::description() const {
    switch (case_) {
    case Case::unavailable: return "Discovery is unavailable.";
    case Case::invalidResponse: return "Apple Music gave an answer discovery cannot use.";
    case Case::budgetExhausted: return "Discovery has made all the requests it may make for now.";
    }
    return "Discovery is unavailable.";
}

}  // namespace lorvane
