// Plain-text page labels.
#include "Lorvane/pages/PageText.h"

#include "Lorvane/views/FlowingLabel.h"
#include "Lorvane/views/SessionStyles.h"
#include "TamselUI/Labels.h"

namespace lorvane {

QLabel* PageText::label(const QString& text, tamsel::TextStyle style, QFont::Weight weight, QRgb color,
                        QWidget* parent, bool wraps) {
    QLabel* label = wraps ? new FlowingLabel(parent) : new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(tamsel::textStyleFont(style, weight));
    // Both text roles: inside a scroll area's viewport a label draws with Text, not WindowText.
    tamsel::setLabelColor(label, QColor(color));
    label->setWordWrap(wraps);
    return label;
}

QLabel* PageText::pageTitle(const QString& text, QWidget* parent) {
    return label(text, tamsel::TextStyle::largeTitle, QFont::DemiBold, SessionColors::brightText, parent, true);
}

QLabel* PageText::status(const QString& text, QWidget* parent) {
    return label(text, tamsel::TextStyle::body, QFont::Normal, SessionColors::mutedText, parent, true);
}

}  // namespace lorvane
