// The keys inside a list or grid that paints its own items: the whole list is one stop of the
// window's Tab chain, so Tab and Shift+Tab always pass through it, and these keys move its
// current item instead. Song lists, the sidebar, card grids and shelves all walk by this one rule.
#pragma once

#include <Qt>

#include <optional>

namespace lorvane {

struct ListKeys {
    struct Shape {
        int count = 0;
        // The current item, or -1 for none yet.
        int current = -1;
        // Items a row of a grid holds; 1 for a list and for a shelf, a list laid sideways.
        int perRow = 1;
        // Items a page moves over: those the list shows at once.
        int perPage = 1;
    };

    // The item a key moves the current one to: Left and Up one back (a grid's Up one row),
    // Right and Down one on, Home and End to the ends, Page Up and Page Down by a page up to the
    // ends. An arrow that would pass an end keeps the current item, so the key still ends in the
    // list. With no current item a forward key starts at the first and a backward one at the
    // last. None for every other key and for Ctrl, Alt or Meta: Tab is never the list's.
    // Shift passes (a song list extends its selection with it).
    static std::optional<int> target(int key, Qt::KeyboardModifiers modifiers, const Shape& shape);
};

}  // namespace lorvane
