// Category and section titles.
#include "Lorvane/views/NavigationTitles.h"

#include "Lorvane/views/Localized.h"

namespace lorvane {

// Maps browse categories and sidebar sections to display names, calling tr anew each time, so no
// title is stored here.
QString title(BrowseCategory category) {
    switch (category) {
    case BrowseCategory::all: return tr("All");
    case BrowseCategory::playlists: return tr("Playlists");
    case BrowseCategory::artists: return tr("Artists");
    case BrowseCategory::albums: return tr("Albums");
    case BrowseCategory::songs: return tr("Songs");
    case BrowseCategory::stations: return tr("Stations");
    }
    // Reached only by a value that matches no case, which gets an empty string; without a default
    // label, compilers can warn of an enumerator that has no title.
    return {};
}

QString title(SidebarSection section) {
    switch (section) {
    case SidebarSection::playlists: return tr("Your playlists");
    case SidebarSection::queue: return tr("Up next");
    case SidebarSection::history: return tr("History");
    case SidebarSection::liked: return tr("Liked");
    case SidebarSection::disliked: return tr("Disliked");
    case SidebarSection::resting: return tr("Resting");
    }
    return {};
}

}  // namespace lorvane
