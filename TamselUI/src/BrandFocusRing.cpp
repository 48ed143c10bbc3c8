// Focus ring overlay and the keyboard-use monitor.
#include "TamselUI/BrandFocusRing.h"

#include "TamselUI/Palette.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace tamsel {

BrandFocusRing::BrandFocusRing(QWidget* control, RingShape shape, double cornerRadius)
    : KitWidget(control->parentWidget()), control_(control), shape_(shape),
      cornerRadius_(cornerRadius) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    control->installEventFilter(this);
    // A ring made before its control was placed has no parent yet: it goes with the control.
    connect(control, &QObject::destroyed, this, [this] {
        if (parent() == nullptr) deleteLater();
    });
    follow();
}

bool BrandFocusRing::isOn() const {
    return control_ != nullptr && control_->hasFocus() && control_->isVisible() &&
           environment().keyboardUsed;
}

QRectF BrandFocusRing::ringRect() const {
    if (control_ == nullptr) {
        return {};
    }
    return QRectF(control_->geometry()).adjusted(-outset, -outset, outset, outset);
}

QPainterPath BrandFocusRing::outline(const QRectF& rect, RingShape shape, double cornerRadius) {
    QPainterPath path;
    const double radius =
        shape == RingShape::capsule ? std::min(rect.width(), rect.height()) / 2 : cornerRadius;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void BrandFocusRing::environmentChanged() { follow(); }

void BrandFocusRing::follow() {
    if (control_ == nullptr) {
        hide();
        return;
    }
    // One pixel of room around the outline for the stroke.
    setGeometry(ringRect().toAlignedRect().adjusted(-1, -1, 1, 1));
    setVisible(isOn());
    if (isVisible()) {
        raise();
    }
}

bool BrandFocusRing::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Show:
    case QEvent::Hide: follow(); break;
    case QEvent::ParentChange:
        // The ring is a sibling drawn over the control, so it moves with the control.
        if (control_ != nullptr && parentWidget() != control_->parentWidget()) {
            setParent(control_->parentWidget());
            follow();
        }
        break;
    default: break;
    }
    return KitWidget::eventFilter(watched, event);
}

void BrandFocusRing::paintEvent(QPaintEvent*) {
    if (!isOn()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(BrandPalette::focusRing(environment().colorScheme), 1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    const QRectF local = ringRect().translated(-QPointF(pos()));
    painter.drawPath(outline(local, shape_, cornerRadius_));
}

KeyboardUseMonitor::KeyboardUseMonitor(QWidget* window) : QObject(window), window_(window) {
    qApp->installEventFilter(this);
    set(false);
}

void KeyboardUseMonitor::set(bool used) {
    session_.keyboardUsed = used;
    EnvironmentHost::change(window_, [used](Environment& values) { values.keyboardUsed = used; });
}

bool KeyboardUseMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::WindowActivate) {
        set(false);
    } else if (event->type() == QEvent::KeyPress && !session_.keyboardUsed) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->window() == window_ && window_->isActiveWindow()) {
            set(true);
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tamsel
