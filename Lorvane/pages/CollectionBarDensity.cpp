// Width classes of the collection bar.
#include "Lorvane/pages/CollectionBarDensity.h"

namespace lorvane {

// Maps a width to its class by testing the larger threshold first, so 900 is regular, 899 compact
// and 699 narrow. The other two functions read that shared class; without one, the filter goes by
// its own width.
CollectionBarDensity CollectionBarDensities::forWidth(double width) {
    if (width >= regularWidth) return CollectionBarDensity::regular;
    if (width >= compactWidth) return CollectionBarDensity::compact;
    return CollectionBarDensity::narrow;
}

// A shared class wins over the own width: in a compact bar a filter 300 wide still keeps its long
// form.
bool CollectionBarDensities::filterIsShort(std::optional<CollectionBarDensity> shared, double ownWidth) {
    if (shared) return *shared == CollectionBarDensity::narrow;
    return ownWidth < shortFilterWidth;
}

bool CollectionBarDensities::labelShowsTitle(std::optional<CollectionBarDensity> shared) {
    return !shared || *shared == CollectionBarDensity::regular;
}

}  // namespace lorvane
