// What the category row shows: the sidebar toggle, the browse categories (Stations only while a
// catalog search is open) and Explore, with which of them is selected.
#pragma once

#include "LorvaneCore/navigation/BrowseCategory.h"

#include <QString>

#include <vector>

namespace lorvane {

struct CategoryRowState {
    struct Category {
        BrowseCategory category;
        QString title;
        bool selected = false;
        bool operator==(const Category&) const = default;
    };

    bool sidebarShown = true;
    // The toggle's accessible value: "Shown" or "Hidden".
    QString sidebarValue;
    std::vector<Category> categories;
    bool exploreSelected = false;

    static CategoryRowState of(bool searchOpen, BrowseCategory selectedCategory, bool exploring, bool sidebarVisible);

    bool operator==(const CategoryRowState&) const = default;
};

}  // namespace lorvane
