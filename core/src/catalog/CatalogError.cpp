// The texts shown when a catalog read cannot answer.
#include "LorvaneCore/catalog/CatalogError.h"

namespace lorvane {

std::string CatalogError::description() const {
    switch (case_) {
    case Case::authorizationRequired: return "Allow access to Apple Music to continue.";
    case Case::resourceUnavailable: break;
    }
    return "This music is currently unavailable.";
}

}  // namespace lorvane
