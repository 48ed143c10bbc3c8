// The program's scroll bars: a thin rounded thumb over no track and without arrow buttons, as
// scroll indicators look, for pages, the sidebar and Settings alike.
#pragma once

#include <QProxyStyle>

namespace lorvane {

class ThinScrollBarStyle final : public QProxyStyle {
    Q_OBJECT
public:
    // Across the bar, in points: the thumb is drawn inset by `inset` on every side.
    static constexpr int extent = 10;
    static constexpr int inset = 2;
    static constexpr int minimumThumb = 32;

    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
};

}  // namespace lorvane
