// The pages' plain arrangements: a column of blocks with no margins and a given spacing, a row of
// controls that scrolls sideways with its bars hidden, and a list that scrolls down; both scrolling
// ones stand on the background of what holds them.
#pragma once

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace lorvane {

struct PageColumn {
    static QVBoxLayout* on(QWidget* widget, int spacing);
    // `strip` becomes the area's widget; the area is as high as the strip, and stays so when the strip
    // grows or shrinks.
    static QScrollArea* sideways(QWidget* strip, QWidget* parent);
    // Its widget, set later, takes the area's width.
    static QScrollArea* downwards(QWidget* parent);
};

}  // namespace lorvane
