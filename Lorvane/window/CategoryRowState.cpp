// The category row's rules; the row's order is not the declaration order of the categories.
#include "Lorvane/window/CategoryRowState.h"

#include "Lorvane/views/Localized.h"
#include "Lorvane/views/NavigationTitles.h"

namespace lorvane {

// Works out the row's whole state from four plain values, with no widget involved, so the same
// input gives the same order, titles and selection.
CategoryRowState CategoryRowState::of(bool searchOpen, BrowseCategory selectedCategory, bool exploring,
                                      bool sidebarVisible) {
    CategoryRowState state;
    state.sidebarShown = sidebarVisible;
    state.sidebarValue = sidebarVisible ? tr("Shown") : tr("Hidden");
    std::vector<BrowseCategory> visible{BrowseCategory::all, BrowseCategory::artists, BrowseCategory::albums,
                                        BrowseCategory::songs, BrowseCategory::playlists};
    if (searchOpen) visible.push_back(BrowseCategory::stations);
    for (const BrowseCategory category : visible) {
        // While exploring no category is selected, so Explore is never chosen together with one.
        // Stations selected with the search closed has no entry here and selects nothing.
        state.categories.push_back({category, title(category), !exploring && category == selectedCategory});
    }
    state.exploreSelected = exploring;
    return state;
}

}  // namespace lorvane
