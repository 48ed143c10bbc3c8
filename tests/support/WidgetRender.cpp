// Off-screen rendering of widgets for interface tests.
#include "support/WidgetRender.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLayout>

namespace lorvane::test {

// Lays widgets out and paints them into images without a running event loop. Rendering goes
// through layOut(), which shows the widget, sizes it and settles its layouts before anything is
// painted. Settling takes several rounds because a queued call can post a new layout request, and
// a fixed number so that it ends even if requests keep coming.
void settle() {
    for (int round = 0; round < 8; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
}

QString renderFolder() { return QStringLiteral(LORVANE_RENDER_DIR); }

void layOut(QWidget& widget, QSize size) {
    // Must be set before show(), or the window would appear on the screen.
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
    if (widget.layout() != nullptr) {
        widget.layout()->activate();
    }
    // A size with either side zero or less counts as empty, so QSize(200, 0) is replaced whole.
    if (size.isEmpty()) {
        size = widget.sizeHint().expandedTo(widget.minimumSizeHint());
        if (widget.hasHeightForWidth()) {
            size.setHeight(widget.heightForWidth(size.width()));
        }
    }
    widget.resize(size);
    settle();
    // Nested layouts settle in a second pass once their parents have their final sizes.
    for (int pass = 0; pass < 2; ++pass) {
        for (QLayout* layout : widget.findChildren<QLayout*>()) {
            layout->activate();
        }
        if (widget.layout() != nullptr) {
            widget.layout()->activate();
        }
    }
}

QImage render(QWidget& widget, QSize size, double scale, const QString& name) {
    layOut(widget, size);
    QImage image(widget.size() * scale, QImage::Format_ARGB32_Premultiplied);
    // Lets painting stay in widget coordinates: at scale 2, a 100 by 50 widget fills 200 by 100
    // pixels.
    image.setDevicePixelRatio(scale);
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::transparent);
    widget.render(&image);
    if (!name.isEmpty()) {
        const QString path = renderFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
        QDir().mkpath(QFileInfo(path).absolutePath());
        image.save(path);
    }
    return image;
}

QColor colorAt(const QImage& image, QPoint point) {
    const double scale = image.devicePixelRatio();
    return image.pixelColor(static_cast<int>(point.x() * scale), static_cast<int>(point.y() * scale));
}

QRect geometryIn(const QWidget& child, const QWidget& ancestor) {
    return QRect(child.mapTo(&ancestor, QPoint(0, 0)), child.size());
}

}  // namespace lorvane::test
