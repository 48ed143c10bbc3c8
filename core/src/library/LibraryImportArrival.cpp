// The label of an arrival.
#include "LorvaneCore/library/LibraryImportArrival.h"

namespace lorvane {

std::string LibraryImportArrival::label() const {
    if (detail && !detail->empty()) return title + " \u00B7 " + *detail;
    return title;
}

}  // namespace lorvane
