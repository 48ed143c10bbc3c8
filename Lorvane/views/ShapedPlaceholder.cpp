// The placeholder's place as QLineEdit reckons it: the style's contents rectangle less the text
// margins, a two-point margin each side, the line's height by the taller of the font and the text.
#include "Lorvane/views/ShapedPlaceholder.h"

#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

#include "TamselUI/PaintCache.h"

namespace lorvane {

namespace {

// QLineEdit's own margins around its line of text.
constexpr int horizontalMargin = 2;
constexpr int verticalMargin = 1;

}  // namespace

bool ShapedPlaceholder::paint(const QLineEdit& field, QPainter& painter, const QStyleOptionFrame& panel) {
    // In these states QLineEdit draws something else or places it differently, so the caller has
    // to run its paint instead. Testing before any drawing leaves the painter untouched for it.
    if (!field.text().isEmpty() || field.placeholderText().isEmpty() || field.hasFocus() ||
        !field.inputMask().isEmpty() || field.isClearButtonEnabled() || !field.actions().isEmpty()) {
        return false;
    }
    painter.save();
    QStyle* const style = field.style();
    style->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, &field);
    const QRect contents =
        style->subElementRect(QStyle::SE_LineEditContents, &panel, &field).marginsRemoved(field.textMargins());
    painter.setClipRect(contents);

    const QFontMetrics metrics = field.fontMetrics();
    const QString& placeholder = field.placeholderText();
    const int width = contents.width() - 2 * horizontalMargin;
    // One measurement is kept, and it holds only while text, font and width all match; any new
    // input to the elision or the height has to join this test.
    if (!measured_ || measured_->placeholder != placeholder || measured_->font != field.font() ||
        measured_->width != width) {
        measured_ = Measured{placeholder, field.font(), width, metrics.elidedText(placeholder, Qt::ElideRight, width),
                             metrics.boundingRect(placeholder).height()};
    }
    // Glyphs taken from a fallback font can stand taller than the field's own font.
    const int lineHeight = std::max(measured_->height, metrics.height());
    int top = contents.y() + (contents.height() - lineHeight + 1) / 2;
    const Qt::Alignment vertical = field.alignment() & Qt::AlignVertical_Mask;
    if (vertical == Qt::AlignBottom) {
        top = contents.y() + contents.height() - lineHeight - verticalMargin;
    } else if (vertical == Qt::AlignTop) {
        top = contents.y() + verticalMargin;
    }
    const QRect line(contents.x() + horizontalMargin, top, width, lineHeight);

    // The placeholder's own direction counts, not the field's: for right-to-left text
    // visualAlignment turns AlignLeft into AlignRight.
    const Qt::LayoutDirection direction = placeholder.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    painter.setFont(field.font());
    painter.setPen(field.palette().placeholderText().color());
    painter.setLayoutDirection(direction);
    tamsel::drawLine(painter, tamsel::PaintCache::of(&field), line,
                     QStyle::visualAlignment(direction, field.alignment()), measured_->elided);
    painter.restore();
    return true;
}

}  // namespace lorvane
