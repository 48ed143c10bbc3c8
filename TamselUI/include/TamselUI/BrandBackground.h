// The brand backdrop: a diagonal gradient from the base tinted towards the brand colour at the
// top-leading corner to the plain base at the bottom-trailing corner.
#pragma once

#include "TamselUI/Environment.h"

namespace tamsel {

class BrandBackground final : public KitWidget {
    Q_OBJECT
public:
    explicit BrandBackground(QColor brand, QWidget* parent = nullptr);

    static void paint(QPainter& painter, const QRectF& rect, ColorScheme scheme, const QColor& brand);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor brand_;
};

}  // namespace tamsel
