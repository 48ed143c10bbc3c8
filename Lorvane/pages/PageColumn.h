// The pages' two plain arrangements: a column of blocks with no margins and a given spacing, and a
// row of controls that scrolls sideways with its bars hidden, standing on the page's background.
#pragma once

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace lorvane {

struct PageColumn {
    static QVBoxLayout* on(QWidget* widget, int spacing);
    // `strip` becomes the area's widget; the area is as high as the strip.
    static QScrollArea* sideways(QWidget* strip, QWidget* parent);
};

}  // namespace lorvane
