// Label helpers.
#include "TamselUI/Labels.h"

namespace tamsel {

QLabel* makeLabel(const QString& text, const QFont& font, QWidget* parent, bool wraps) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    // Text starts at the top, so a symbol beside it lines up with the first line.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (wraps) {
        // The policy keeps its height-for-width flag: without it a layout sizes the label by its
        // own hint, which wraps a short title onto two lines and leaves the second one empty.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        policy.setHeightForWidth(true);
        label->setSizePolicy(policy);
    }
    label->setWordWrap(wraps);
    return label;
}

void setLabelColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    // A label inside a button takes the button's background role and so draws with ButtonText.
    palette.setColor(QPalette::ButtonText, color);
    label->setPalette(palette);
}

QColor labelColor(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

}  // namespace tamsel
