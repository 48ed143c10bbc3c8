// The sheet's modality and ground.
#include "Lorvane/views/SessionSheet.h"

#include <QPainter>

namespace lorvane {

SessionSheet::SessionSheet(QWidget* parent) : QDialog(parent) { setWindowModality(Qt::WindowModal); }

void SessionSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ground());
}

}  // namespace lorvane
