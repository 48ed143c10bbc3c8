// Focus ring overlay and the keyboard-use monitor.
#include "TamselUI/BrandFocusRing.h"

#include "TamselUI/Palette.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace tamsel {

namespace {

constexpr const char* ownFocusProperty = "tamselShowsOwnFocus";
constexpr const char* ringShapeProperty = "tamselFocusRingShape";
constexpr const char* ringRadiusProperty = "tamselFocusRingRadius";

}  // namespace

BrandFocusRing::BrandFocusRing(QWidget* control, RingShape shape, double cornerRadius)
    : KitWidget(control->parentWidget()), control_(control), shape_(shape),
      cornerRadius_(cornerRadius) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    control->installEventFilter(this);
    control->setProperty(ownFocusProperty, true);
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
    const auto edit = [used](Environment& values) { values.keyboardUsed = used; };
    EnvironmentHost::change(window_, edit);
    // A view that installs values of its own holds a copy taken before the flag changed.
    for (EnvironmentHost* host : window_->findChildren<EnvironmentHost*>()) {
        auto* root = qobject_cast<QWidget*>(host->parent());
        if (root != nullptr && root != window_ && EnvironmentHost::of(root).keyboardUsed != used) {
            EnvironmentHost::change(root, edit);
        }
    }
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

WindowFocusRings::WindowFocusRings(QWidget* window) : QObject(window), window_(window) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && now->window() == window_) attach(now);
    });
}

void WindowFocusRings::showsOwnFocus(QWidget* control) { control->setProperty(ownFocusProperty, true); }

void WindowFocusRings::setShape(QWidget* control, RingShape shape, double cornerRadius) {
    control->setProperty(ringShapeProperty, int(shape));
    control->setProperty(ringRadiusProperty, cornerRadius);
}

BrandFocusRing* WindowFocusRings::ringOf(const QWidget* control) {
    if (control == nullptr || control->parentWidget() == nullptr) return nullptr;
    for (BrandFocusRing* ring : control->parentWidget()->findChildren<BrandFocusRing*>(Qt::FindDirectChildrenOnly)) {
        if (ring->control() == control) return ring;
    }
    return nullptr;
}

bool WindowFocusRings::showsFocus(const QWidget* control) {
    if (control == nullptr) return false;
    if (BrandFocusRing* ring = ringOf(control)) return ring->isOn();
    // A text field's outline and caret show where the keys go.
    return control->property(ownFocusProperty).toBool() || control->testAttribute(Qt::WA_InputMethodEnabled);
}

void WindowFocusRings::attach(QWidget* control) {
    if (control->parentWidget() == nullptr || control->property(ownFocusProperty).toBool() ||
        control->testAttribute(Qt::WA_InputMethodEnabled)) {
        return;
    }
    const QVariant shape = control->property(ringShapeProperty);
    if (shape.isValid()) {
        new BrandFocusRing(control, RingShape(shape.toInt()), control->property(ringRadiusProperty).toDouble());
    } else {
        new BrandFocusRing(control, RingShape::roundedRectangle, 4);
    }
}

}  // namespace tamsel
