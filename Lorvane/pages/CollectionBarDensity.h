// The width class of a collection bar, which the actions and the filter bar inside it follow
// together: full titles from 900 points, icons only below, short filter texts below 700. A filter
// bar outside any collection bar measures itself and turns short below 500 points.
#pragma once

#include <optional>

namespace lorvane {

enum class CollectionBarDensity { regular, compact, narrow };

struct CollectionBarDensities {
    static constexpr double regularWidth = 900;
    static constexpr double compactWidth = 700;
    static constexpr double shortFilterWidth = 500;

    static CollectionBarDensity forWidth(double width);
    // The filter bar's short form: "%lld of %lld" and the arrows-only sort label.
    static bool filterIsShort(std::optional<CollectionBarDensity> shared, double ownWidth);
    // A secondary action's label keeps its title beside its icon.
    static bool labelShowsTitle(std::optional<CollectionBarDensity> shared);
};

}  // namespace lorvane
