// Small helpers for the kit's text labels: a font, a colour, wrapping that never truncates.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

namespace tamsel {

// A label that wraps onto as many lines as its width needs when `wraps`, else one line.
QLabel* makeLabel(const QString& text, const QFont& font, QWidget* parent, bool wraps = true);
void setLabelColor(QLabel* label, const QColor& color);
QColor labelColor(const QLabel* label);

}  // namespace tamsel
