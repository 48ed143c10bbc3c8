// The position slider's press: on the groove it jumps the knob to the pointer, then drags it; its
// keys name a step.
#include "Lorvane/tracks/PositionSlider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <optional>

namespace lorvane {

PositionSlider::PositionSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

int PositionSlider::valueAt(QPoint point) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const int span = groove.width() - handle.width();
    const int along = point.x() - groove.x() - handle.width() / 2;
    return QStyle::sliderValueFromPosition(minimum(), maximum(), along, std::max(span, 0), option.upsideDown);
}

void PositionSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled() || maximum() <= minimum()) {
        QSlider::mousePressEvent(event);
        return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QPoint at = event->position().toPoint();
    if (style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this).contains(at)) {
        QSlider::mousePressEvent(event);
        return;
    }
    // Down before it moves, so the jump is the drag's first move and not a value set from outside.
    setSliderDown(true);
    setSliderPosition(valueAt(at));
    // The knob now stands where the press was; the slider's own press on its centre takes the
    // drag from here, whatever rounding left between the pointer and that centre.
    initStyleOption(&option);
    const QPoint centre =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this).center();
    QMouseEvent onKnob(event->type(), QPointF(centre), mapToGlobal(QPointF(centre)), event->button(),
                       event->buttons(), event->modifiers(), event->pointingDevice());
    QSlider::mousePressEvent(&onKnob);
    event->setAccepted(onKnob.isAccepted());
}

void PositionSlider::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    if (modifiers != Qt::NoModifier || !isEnabled()) {
        QSlider::keyPressEvent(event);
        return;
    }
    std::optional<PositionStep> step;
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Down: step = PositionStep::back; break;
        case Qt::Key_Right:
        case Qt::Key_Up: step = PositionStep::forward; break;
        case Qt::Key_PageDown: step = PositionStep::pageBack; break;
        case Qt::Key_PageUp: step = PositionStep::pageForward; break;
        case Qt::Key_Home: step = PositionStep::start; break;
        case Qt::Key_End: step = PositionStep::end; break;
        default: break;
    }
    if (!step) {
        QSlider::keyPressEvent(event);
        return;
    }
    event->accept();
    emit stepped(*step);
}

}  // namespace lorvane
