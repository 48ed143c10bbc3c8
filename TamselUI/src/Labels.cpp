// Label helpers.
#include "TamselUI/Labels.h"

namespace tamsel {

QLabel* makeLabel(const QString& text, const QFont& font, QWidget* parent, bool wraps) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setWordWrap(wraps);
    label->setTextFormat(Qt::PlainText);
    // Text starts at the top, so a symbol beside it lines up with the first line.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (wraps) {
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    }
    return label;
}

void setLabelColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    label->setPalette(palette);
}

QColor labelColor(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

}  // namespace tamsel
