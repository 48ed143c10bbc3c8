// The program's scroll bars: the thumb's place along the whole bar, and its drawing.
#include "Lorvane/views/ThinScrollBarStyle.h"

#include <QPainter>
#include <QStyleOptionSlider>

#include <algorithm>

namespace lorvane {

// Takes over the thickness, geometry and drawing of scroll bars and hands every other control to
// QProxyStyle. subControlRect works out the thumb from the bar's range, page step and position,
// and drawComplexControl asks it for that rectangle rather than reckoning its own, so a change to
// the geometry reaches the drawing too.
int ThinScrollBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
        case PM_ScrollBarExtent: return extent;
        case PM_ScrollBarSliderMin: return minimumThumb;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect ThinScrollBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                         const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || bar == nullptr) return QProxyStyle::subControlRect(control, option, sub, widget);
    // No arrow buttons: the thumb travels the whole length of the bar.
    const bool vertical = bar->orientation == Qt::Vertical;
    const QRect groove = bar->rect;
    const int length = vertical ? groove.height() : groove.width();
    // Widened before subtracting, since the distance between two ints can overflow an int.
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    // The thumb's share of the bar is the page's share of the content: length 200, page 100 and
    // range 300 give 200 * 100 / 400 = 50, before the minimum applies. With no range it fills the
    // bar. The inner min keeps the clamp's lower bound from passing its upper one on a bar shorter
    // than minimumThumb.
    const int thumb = range <= 0 ? length
                                 : std::clamp(int(qint64(length) * bar->pageStep / (range + bar->pageStep)),
                                              std::min(minimumThumb, length), length);
    // The start travels over length - thumb, so at the maximum the thumb's end meets the bar's
    // end: 200 - 50 = 150.
    const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - thumb,
                                              bar->upsideDown);
    const auto along = [&](int from, int size) {
        return vertical ? QRect(groove.left(), groove.top() + from, groove.width(), size)
                        : QRect(groove.left() + from, groove.top(), size, groove.height());
    };
    switch (sub) {
        case SC_ScrollBarGroove: return groove;
        case SC_ScrollBarSlider: return along(start, thumb);
        // The page areas are what the thumb leaves free on either side, so the three pieces cover
        // the bar without gap or overlap.
        case SC_ScrollBarSubPage: return along(0, start);
        case SC_ScrollBarAddPage: return along(start + thumb, length - start - thumb);
        case SC_ScrollBarAddLine:
        case SC_ScrollBarSubLine:
        case SC_ScrollBarFirst:
        case SC_ScrollBarLast: return {};
        default: return QProxyStyle::subControlRect(control, option, sub, widget);
    }
}

void ThinScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                            QPainter* painter, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || bar == nullptr) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Without this a bar with nothing to scroll would show a thumb along its full length.
    if (bar->maximum <= bar->minimum) return;
    // The inset narrows only the drawing; the rectangle subControlRect reports keeps the bar's
    // full width.
    const QRectF thumb =
        QRectF(subControlRect(control, option, SC_ScrollBarSlider, widget)).adjusted(inset, inset, -inset, -inset);
    const bool active = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & (State_MouseOver | State_Sunken));
    // The text colour, faint: a thumb that reads on the light and the dark background alike.
    QColor fill = bar->palette.color(QPalette::WindowText);
    fill.setAlphaF(active ? 0.5F : 0.3F);
    // Half the shorter side rounds the ends fully in either orientation.
    const double radius = std::min(thumb.width(), thumb.height()) / 2.0;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(thumb, radius, radius);
    painter->restore();
}

}  // namespace lorvane
