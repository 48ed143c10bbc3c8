// Renders a widget off screen at a given size and scale into a PNG under the build folder, so a
// person can look at it; tests read layout figures and colours of named regions from the image.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

namespace lorvane::test {

// The folder the renderings go to (build/test/gallery).
QString renderFolder();

// Shows the widget off screen at `size` (its size hint when empty), lays it out, and renders it.
// With a `name` ("tamsel/update-card-dark") the image is saved as "<folder>/<name>.png".
QImage render(QWidget& widget, QSize size = {}, double scale = 1.0, const QString& name = {});

// Lays a widget out at `size` without rendering, so child geometries can be read.
void layOut(QWidget& widget, QSize size = {});

// Delivers the layout requests and queued calls that showing or changing widgets posted, as the
// event loop would, so nested layouts take changes in without a running loop.
void settle();

// The colour at a point given in the widget's own coordinates.
QColor colorAt(const QImage& image, QPoint point);

// The geometry of `child` in the coordinates of `ancestor`.
QRect geometryIn(const QWidget& child, const QWidget& ancestor);

}  // namespace lorvane::test
