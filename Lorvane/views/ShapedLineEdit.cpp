// The placeholder's own paint, else QLineEdit's.
#include "Lorvane/views/ShapedLineEdit.h"

#include <QPainter>
#include <QStyleOptionFrame>

namespace lorvane {

void ShapedLineEdit::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        if (placeholder_.paint(*this, painter, panel)) return;
    }
    QLineEdit::paintEvent(event);
}

}  // namespace lorvane
