// Application icon view.
#include "TamselUI/AppIcon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>

namespace tamsel {

AppIcon::AppIcon(int size, QWidget* parent) : QWidget(parent) {
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AppIcon::paintEvent(QPaintEvent*) {
    // The icon is read anew at each paint, and with none set the view stays blank.
    const QIcon icon = QGuiApplication::windowIcon();
    if (icon.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The icon may give a pixmap smaller than asked for, so it is drawn stretched over the whole
    // rect.
    const QPixmap pixmap = icon.pixmap(size(), devicePixelRatioF());
    painter.drawPixmap(rect(), pixmap);
}

}  // namespace tamsel
