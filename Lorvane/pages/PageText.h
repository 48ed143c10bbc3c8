// Plain-text labels of the pages in the window's fonts and colours: data shown as text is never
// markup, so a title like "<b>B</b> & Co" reads as written.
#pragma once

#include <QColor>
#include <QLabel>

#include "TamselUI/TextStyle.h"

namespace lorvane {

struct PageText {
    static QLabel* label(const QString& text, tamsel::TextStyle style, QFont::Weight weight, QRgb color,
                         QWidget* parent = nullptr, bool wraps = false);
    static QLabel* pageTitle(const QString& text, QWidget* parent = nullptr);
    static QLabel* status(const QString& text, QWidget* parent = nullptr);
};

}  // namespace lorvane
